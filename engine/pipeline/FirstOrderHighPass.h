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
        FirstOrderHighPass* filters[] = { this };
        double* channels[] = { samples };
        processChannels<1> (filters, channels, numSamples);
    }

    /** Runs two channels with the same coefficients side by side, so their recursions overlap. */
    static void processPair (FirstOrderHighPass& first, double* firstSamples, FirstOrderHighPass& second, double* secondSamples, int numSamples) noexcept
    {
        FirstOrderHighPass* filters[] = { &first, &second };
        double* channels[] = { firstSamples, secondSamples };
        processChannels<2> (filters, channels, numSamples);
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
    // Two samples per step: y[n+1] = u[n+1] - a1 u[n] + a1^2 y[n-1] with u[n] = b0 x[n] + b1 x[n-1],
    // so the recursion costs one multiply-add per two samples.
    template <int numChannels>
    static void processChannels (FirstOrderHighPass* const* filters, double* const* samples, int numSamples) noexcept
    {
        const double b0 = filters[0]->b0, b1 = filters[0]->b1, a1 = filters[0]->a1;
        const double a1Squared = a1 * a1;
        double x1[numChannels], y1[numChannels];

        for (int c = 0; c < numChannels; ++c)
        {
            x1[c] = filters[c]->lastInput;
            y1[c] = filters[c]->lastOutput;
        }

        int i = 0;

        for (; i + 2 <= numSamples; i += 2)
        {
            for (int c = 0; c < numChannels; ++c)
            {
                const double xa = samples[c][i];
                const double xb = samples[c][i + 1];
                const double ua = b0 * xa + b1 * x1[c];
                const double ub = b0 * xb + b1 * xa;
                const double ya = ua - a1 * y1[c];
                const double yb = (ub - a1 * ua) + a1Squared * y1[c];
                samples[c][i] = ya;
                samples[c][i + 1] = yb;
                x1[c] = xb;
                y1[c] = yb;
            }
        }

        for (; i < numSamples; ++i)
        {
            for (int c = 0; c < numChannels; ++c)
            {
                const double x = samples[c][i];
                const double y = (b0 * x + b1 * x1[c]) - a1 * y1[c];
                samples[c][i] = y;
                x1[c] = x;
                y1[c] = y;
            }
        }

        for (int c = 0; c < numChannels; ++c)
        {
            filters[c]->lastInput = x1[c];
            filters[c]->lastOutput = y1[c];
        }
    }

    double b0 = 1.0, b1 = 0.0, a1 = 0.0;
    double lastInput = 0.0, lastOutput = 0.0;
};

} // namespace dsp_core::audio_pipeline
