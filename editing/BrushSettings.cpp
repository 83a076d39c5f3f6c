/*
 * Maps a brush type to the strategy object that paints it, and a type plus size to preset
 * parameter values. setType rebuilds the strategy and then reloads the current size's preset for
 * the new type. applySize writes only the fields the current type uses, so the other fields keep
 * whatever they held. restore instead takes a whole parameter block as given and builds a new
 * strategy only when the type changes.
 */
#include "editing/BrushSettings.h"

#include "editing/RollerBrushStrategy.h"
#include "editing/SmudgeBrushStrategy.h"
#include "editing/SprayBrushStrategy.h"
#include "editing/StandardBrushStrategy.h"
#include "editing/TextureBrushStrategy.h"

#include <array>

namespace transfer_function_editor
{

namespace
{
    // The per-size values the three noise brushes load; octaves and persistence are set
    // separately.
    struct NoisePreset
    {
        int32_t radius;
        double frequency;
        double rate;
        double amplitude;
        double scale;
    };

    using NoisePresets = std::array<NoisePreset, 3>; // Small, Medium, Large

    // Indexed by the BrushSize value (Small 0, Medium 1, Large 2), so for example a Large standard
    // brush gets radius 64.
    constexpr std::array<int32_t, 3> standardRadii { 24, 32, 64 };
    constexpr std::array<int32_t, 3> rollerRadii { 100, 200, 400 };
    constexpr std::array<double, 3> rollerStrengths { 0.25, 0.5, 1.0 };

    constexpr NoisePresets sprayPresets { { { 100, 15.0, 0.015, 0.12, 0.5 },
                                            { 200, 10.0, 0.03, 0.15, 0.7 },
                                            { 400, 5.0, 0.045, 0.18, 1.0 } } };
    constexpr NoisePresets smudgePresets { { { 100, 15.0, 0.03, 0.1, 0.5 },
                                             { 200, 10.0, 0.05, 0.13, 0.7 },
                                             { 400, 5.0, 0.07, 0.15, 1.0 } } };
    constexpr NoisePresets texturePresets { { { 100, 15.0, 0.03, 0.2, 0.5 },
                                              { 200, 10.0, 0.05, 0.26, 0.7 },
                                              { 400, 5.0, 0.07, 0.3, 1.0 } } };

    // Copies only these five fields; falloff, sigma, strength, octaves and persistence keep their
    // previous values.
    void loadNoisePreset (BrushParameters& params, const NoisePreset& preset) noexcept
    {
        params.radius = preset.radius;
        params.frequency = preset.frequency;
        params.rate = preset.rate;
        params.amplitude = preset.amplitude;
        params.scale = preset.scale;
    }

    // Used by spray and texture but not smudge, so a smudge brush keeps whatever octave settings
    // were last loaded.
    void loadOctaves (BrushParameters& params) noexcept
    {
        params.octaves = 4;
        params.persistence = 0.5;
    }
} // namespace

// The strategy is built here so getStrategy has an object before any setType, but no preset is
// loaded, so the radius stays at the default 80.
BrushSettings::BrushSettings()
    : strategy (std::make_unique<Services::StandardBrushStrategy>())
{
}

// The type is stored first because createStrategy and applySize both switch on it. Setting the
// current type again still replaces the strategy and overwrites the parameters with the preset.
void BrushSettings::setType (BrushType newType)
{
    type = newType;
    createStrategy();
    applySize (size);
}

void BrushSettings::createStrategy()
{
    std::unique_ptr<Services::IBrushStrategy> next;
    switch (type)
    {
        case BrushType::Standard:
            next = std::make_unique<Services::StandardBrushStrategy>();
            break;
        case BrushType::Roller:
            next = std::make_unique<Services::RollerBrushStrategy>();
            break;
        case BrushType::Spray:
            next = std::make_unique<Services::SprayBrushStrategy>();
            break;
        case BrushType::Smudge:
            next = std::make_unique<Services::SmudgeBrushStrategy>();
            break;
        case BrushType::Texture:
            next = std::make_unique<Services::TextureBrushStrategy>();
            break;
    }

    // next stays null for a value outside the five types, which leaves the current strategy in
    // place.
    if (next != nullptr)
        std::swap (strategy, next); // the old strategy goes with `next`, after the new one is in place
}

bool BrushSettings::restore (BrushType newType, BrushSize newSize, const BrushParameters& newParams)
{
    // Nothing is touched when type, size and every parameter match, so the current strategy keeps
    // its stroke state.
    if (newType == type && newSize == size && newParams == params)
        return false;

    if (newType != type)
    {
        type = newType;
        createStrategy();
    }
    // No applySize here: the parameters are taken as given, not from the size's preset.
    size = newSize;
    params = newParams;
    return true;
}

void BrushSettings::applySize (BrushSize newSize)
{
    // The size is stored even when it is out of range, so getSize can later return a value that
    // loaded no preset.
    size = newSize;
    const auto s = static_cast<int32_t> (newSize);
    if (s < 0 || s > 2)
        return;

    const auto at = static_cast<size_t> (s);
    switch (type)
    {
        case BrushType::Standard:
            params.radius = standardRadii[at];
            break;
        case BrushType::Roller:
            params.radius = rollerRadii[at];
            params.strength = rollerStrengths[at];
            break;
        case BrushType::Spray:
            loadNoisePreset (params, sprayPresets[at]);
            loadOctaves (params);
            break;
        case BrushType::Smudge:
            loadNoisePreset (params, smudgePresets[at]);
            break;
        case BrushType::Texture:
            loadNoisePreset (params, texturePresets[at]);
            loadOctaves (params);
            break;
    }
}

} // namespace transfer_function_editor
