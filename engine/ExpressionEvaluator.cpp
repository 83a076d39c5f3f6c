#include "engine/ExpressionEvaluator.h"

#include "engine/NumericGuards.h"

#include <exprtk.hpp>

namespace dsp_core
{

namespace
{
    using Parser = exprtk::parser<double>;

    // Far beyond any curve formula; longer pasted texts would take seconds to fail.
    constexpr int maxTextLength = 16384;

    /** Default settings without loops, early returns or variable and vector definitions. */
    Parser::settings_t restrictedSettings()
    {
        Parser::settings_t settings (Parser::settings_t::compile_all_opts + Parser::settings_t::e_disable_vardef);
        settings.disable_control_structure (Parser::settings_t::e_ctrl_for_loop)
            .disable_control_structure (Parser::settings_t::e_ctrl_while_loop)
            .disable_control_structure (Parser::settings_t::e_ctrl_repeat_loop)
            .disable_control_structure (Parser::settings_t::e_ctrl_return);
        return settings;
    }

    /** Second guard should a loop get through: stops it after a bounded number of iterations (throws). */
    exprtk::loop_runtime_check makeLoopCheck()
    {
        exprtk::loop_runtime_check check;
        check.loop_set = exprtk::loop_runtime_check::e_all_loops;
        check.max_loop_iterations = 100000;
        return check;
    }
} // namespace

struct ExpressionEvaluator::Impl
{
    double x = 0.0;
    exprtk::symbol_table<double> symbols;
    exprtk::expression<double> expression;
    exprtk::loop_runtime_check loopCheck = makeLoopCheck();
    Parser parser { restrictedSettings() };
    bool compiled = false;
};

ExpressionEvaluator::ExpressionEvaluator (Variable variable)
    : impl (std::make_unique<Impl>())
{
    if (variable == Variable::x)
    {
        impl->symbols.add_variable ("x", impl->x);
        impl->symbols.add_constants(); // pi, then epsilon, then inf, each only when the one before was added
    }
    else
    {
        impl->symbols.add_variable ("n", impl->x);
    }

    impl->parser.register_loop_runtime_check (impl->loopCheck);
    impl->expression.register_symbol_table (impl->symbols);
}

ExpressionEvaluator::~ExpressionEvaluator() = default;

bool ExpressionEvaluator::compile (const juce::String& text)
{
    impl->compiled = false;

    if (text.length() > maxTextLength)
        return false;

    try
    {
        impl->compiled = impl->parser.compile (text.toStdString(), impl->expression);
    }
    catch (...)
    {
        impl->compiled = false;
    }

    return impl->compiled;
}

void ExpressionEvaluator::setVariable (double value) noexcept
{
    impl->x = value;
}

std::optional<double> ExpressionEvaluator::evaluate()
{
    if (! impl->compiled)
        return std::nullopt;

    try
    {
        return finiteOrZero (impl->expression.value());
    }
    catch (...)
    {
        return std::nullopt;
    }
}

} // namespace dsp_core
