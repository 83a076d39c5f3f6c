#include "engine/SplineLayer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using dsp_core::SplineAnchor;
using dsp_core::SplineLayer;

namespace
{
TEST (SplineLayer, PublishesCopiesOfTheList)
{
    SplineLayer layer;
    EXPECT_TRUE (layer.getAnchors().empty());
    EXPECT_EQ (layer.evaluate (0.3), 0.0);

    std::vector<SplineAnchor> anchors { { -1.0, -1.0, false, 1.0 }, { 1.0, 1.0, true, 1.0 } };
    layer.setAnchors (anchors);
    anchors[0].y = 5.0; // the layer holds its own copy

    const auto read = layer.getAnchors();
    ASSERT_EQ (read.size(), 2u);
    EXPECT_EQ (read[0], (SplineAnchor { -1.0, -1.0, false, 1.0 }));
    EXPECT_TRUE (read[1].hasCustomTangent);

    for (const double x : { -1.0, -0.25, 0.0, 0.6, 1.0 })
        EXPECT_NEAR (layer.evaluate (x), x, 1e-15);

    layer.setAnchors ({ { 0.0, 0.5, false, 0.0 } });
    for (const double x : { -1.0, 0.0, 0.99 })
        EXPECT_EQ (layer.evaluate (x), 0.5);
}

TEST (SplineLayer, ReaderOnAnotherThreadAlwaysSeesAWholeList)
{
    SplineLayer layer;
    std::atomic<bool> done { false };
    std::atomic<int> torn { 0 };

    std::thread reader ([&]
                        {
        while (! done.load())
        {
            const auto list = layer.getAnchors();
            for (const auto& a : list)
                if (a.y != static_cast<double> (list.size()))
                    torn.fetch_add (1);
        } });

    for (int n = 1; n <= 2000; ++n)
    {
        std::vector<SplineAnchor> list (static_cast<size_t> (n % 50 + 1));
        for (size_t k = 0; k < list.size(); ++k)
            list[k] = { static_cast<double> (k), static_cast<double> (list.size()), false, 0.0 };
        layer.setAnchors (list);
    }

    done = true;
    reader.join();
    EXPECT_EQ (torn.load(), 0);
}
} // namespace
