#pragma once

#include "presets/PresetFolders.h"
#include "support/UniqueTemporaryFolder.h"

namespace test_support
{

/**
    A factory and a user preset folder inside a fresh temporary folder, removed with everything in
    it: a processor built in a test keeps its presets there and never sees the machine's own.
*/
class TemporaryPresetFolders
{
public:
    Service::PresetFolders::Locations locations() const { return { root.get().getChildFile ("Factory"), root.get().getChildFile ("User") }; }

private:
    TemporaryFolder root;
};

} // namespace test_support
