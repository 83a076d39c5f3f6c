#include "harness/OnScreen.h"

#include "support/MessageLoop.h"

namespace ui_test
{

OnScreen::OnScreen (juce::Component& content, juce::Rectangle<int> screenBounds, juce::Colour backdrop)
{
    window.backdrop = backdrop;
    window.setOpaque (true);
    window.setBounds (screenBounds);
    content.setBounds (screenBounds.withZeroOrigin());
    window.addAndMakeVisible (content);
    window.addToDesktop (0);
    window.setVisible (true);
    window.toFront (true);
    runUntil ([&content]
              { return content.isShowing(); });
}

OnScreen::~OnScreen()
{
    window.removeFromDesktop();
    window.removeAllChildren();
}

juce::Component* findOpenPopupMenu()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isShowing())
            return c;
    return nullptr;
}

bool runUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return condition();

        test_support::runMessageLoop (5);
    }

    return true;
}

} // namespace ui_test
