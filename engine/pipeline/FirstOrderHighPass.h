#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace dsp_core::audio_pipeline
{

/**
    A first-order IIR high-pass, y[n] = b0 x[n] + b1 x[n-1] - a1 y[n-1], with the framework's
    normalised coefficients held as plain numbers so that nothing allocates.
*/
class FirstOrderHighPass
{
public:
    /** Sets the framework's first-order high-pass coefficients for the rate; the state is kept. */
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
        double x1 = lastInput, y1 = lastOutput;

        for (int i = 0; i < numSamples; ++i)
        {
            const double x = samples[i];
            // The input terms do not depend on the previous output, so only one multiply-add
            // lies on the recursion.
            const double y = (b0 * x + b1 * x1) - a1 * y1;
            x1 = x;
            y1 = y;
            samples[i] = y;
        }

        lastInput = x1;
        lastOutput = y1;
    }

    /** Runs two channels with the same coefficients side by side, so their recursions overlap. */
    static void processPair (FirstOrderHighPass& first, double* firstSamples, FirstOrderHighPass& second, double* secondSamples, int numSamples) noexcept
    {
        const double b0 = first.b0, b1 = first.b1, a1 = first.a1;
        double x1 = first.lastInput, y1 = first.lastOutput;
        double x2 = second.lastInput, y2 = second.lastOutput;

        for (int i = 0; i < numSamples; ++i)
        {
            const double u1 = firstSamples[i];
            const double u2 = secondSamples[i];
            const double v1 = (b0 * u1 + b1 * x1) - a1 * y1;
            const double v2 = (b0 * u2 + b1 * x2) - a1 * y2;
            x1 = u1;
            x2 = u2;
            y1 = v1;
            y2 = v2;
            firstSamples[i] = v1;
            secondSamples[i] = v2;
        }

        first.lastInput = x1;
        first.lastOutput = y1;
        second.lastInput = x2;
        second.lastOutput = y2;
    }

    /** Clears a memory that went non-finite, and one that decayed to almost nothing (no denormals later). */
    void sanitiseState() noexcept
    {
        if (! std::isfinite (lastInput) || ! std::isfinite (lastOutput))
            reset();

        if (std::abs (lastOutput) < 1.0e-30)
            lastOutput = 0.0;
    }

    void reset() noexcept { lastInput = lastOutput = 0.0; }

    /** The previous input and output. */
    double getLastInput() const noexcept { return lastInput; }
    double getLastOutput() const noexcept { return lastOutput; }

private:
    double b0 = 1.0, b1 = 0.0, a1 = 0.0;
    double lastInput = 0.0, lastOutput = 0.0;
};

} // namespace dsp_core::audio_pipeline
