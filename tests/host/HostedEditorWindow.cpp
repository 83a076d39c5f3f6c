/*
 * Opens the hosted instance's editor inside an opaque black desktop component placed at the given
 * screen point and sized to the editor, then runs the message loop until it shows. The destructor
 * detaches and deletes the editor before the component leaves the desktop.
 */
#include "HostedEditorWindow.h"

#include "support/MessageLoop.h"

#include <stdexcept>

namespace host_test
{

HostedEditorWindow::HostedEditorWindow (juce::AudioPluginInstance& pluginToShow, juce::Point<int> topLeft)
    : plugin (pluginToShow)
{
    editor.reset (plugin.createEditor());
    // Throwing here lets every other member dereference editor without a check.
    if (editor == nullptr)
        throw std::runtime_error ("the plug-in has no editor");

    window.setOpaque (true);
    window.setBounds (juce::Rectangle<int> (topLeft.x, topLeft.y, editor->getWidth(), editor->getHeight()));
    window.addAndMakeVisible (*editor);
    window.addToDesktop (0);
    window.setVisible (true);
    window.toFront (true);

    // Both the editor showing and the window having a native peer are required before anything is
    // captured.
    if (! test_support::runMessageLoopUntil ([this]
                                             { return editor->isShowing() && window.getPeer() != nullptr; }))
        throw std::runtime_error ("the editor did not show");

    // The plug-in's own window is embedded into ours asynchronously; give it a few paints.
    test_support::runMessageLoop (500);
}

HostedEditorWindow::~HostedEditorWindow()
{
    window.removeChildComponent (editor.get());
    editor.reset();
    window.removeFromDesktop();
}

juce::Point<int> HostedEditorWindow::toScreen (juce::Point<int> editorPosition) const
{
    return editor->localPointToGlobal (editorPosition);
}

juce::Rectangle<int> HostedEditorWindow::getScreenBounds() const
{
    return editor->getScreenBounds();
}

} // namespace host_test
