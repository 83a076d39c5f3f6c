#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace dsp_core::audio_pipeline
{

/**
    A first-order IIR high-pass, y[n] = b0 x[n] + b1 x[n-1] - a1 y[n-1], in transposed direct
    form II like the framework's IIR filter, with plain coefficients so that nothing allocates.
*/
class FirstOrderHighPass
{
public:
    /** Sets the framework's normalised first-order high-pass coefficients; the state is kept. */
    void setCutoff (double sampleRate, double cutoffHz) noexcept
    {
        const auto raw = juce::dsp::IIR::ArrayCoefficients<double>::makeFirstOrderHighPass (sampleRate, cutoffHz);
        const double a0 = raw[2];
        b0 = raw[0] / a0;
        b1 = raw[1] / a0;
        a1 = raw[3] / a0;
    }

    void process (double* samples, int numSamples) noexcept
    {
        double s = state;

        for (int i = 0; i < numSamples; ++i)
        {
            const double x = samples[i];
            const double y = b0 * x + s;
            s = b1 * x - a1 * y;
            samples[i] = y;
        }

        state = s;
    }

    /** Runs two channels with the same coefficients side by side, so their recursions overlap. */
    static void processPair (FirstOrderHighPass& first, double* firstSamples, FirstOrderHighPass& second, double* secondSamples, int numSamples) noexcept
    {
        const double b0 = first.b0, b1 = first.b1, a1 = first.a1;
        double s1 = first.state, s2 = second.state;

        for (int i = 0; i < numSamples; ++i)
        {
            const double x1 = firstSamples[i];
            const double x2 = secondSamples[i];
            const double y1 = b0 * x1 + s1;
            const double y2 = b0 * x2 + s2;
            s1 = b1 * x1 - a1 * y1;
            s2 = b1 * x2 - a1 * y2;
            firstSamples[i] = y1;
            secondSamples[i] = y2;
        }

        first.state = s1;
        second.state = s2;
    }

    /** Clears a state that went non-finite or decayed to almost nothing (no denormals later). */
    void sanitiseState() noexcept
    {
        if (! std::isfinite (state) || std::abs (state) < 1.0e-30)
            state = 0.0;
    }

    void reset() noexcept { state = 0.0; }
    double getState() const noexcept { return state; }

private:
    double b0 = 1.0, b1 = 0.0, a1 = 0.0;
    double state = 0.0;
};

} // namespace dsp_core::audio_pipeline
