#pragma once
// The exclusion wizard's screens and where Back leads from each. A new list
// walks Lists, Naming, NewNumbers; an existing list opens on EditNumbers.

namespace corvane {

enum class ExclusionWizardScreen {
    Lists,       // the available and the applied lists
    Naming,      // the name of a new list
    NewNumbers,  // the numbers of a new list
    EditNumbers, // the numbers of a list already stored
};

// The lists screen has no Back, so it stays where it is.
constexpr ExclusionWizardScreen screenBefore(ExclusionWizardScreen screen)
{
    return screen == ExclusionWizardScreen::NewNumbers ? ExclusionWizardScreen::Naming
                                                       : ExclusionWizardScreen::Lists;
}

// Only these screens hold numbers that leaving could lose.
constexpr bool showsNumbers(ExclusionWizardScreen screen)
{
    return screen == ExclusionWizardScreen::NewNumbers || screen == ExclusionWizardScreen::EditNumbers;
}

} // namespace corvane
