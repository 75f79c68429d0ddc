#pragma once
// The fixed texts of the fill and edit dialogs. Messages go through
// Show_MessageBox, questions through Show_YES_NO_MessageBox as they stand.

namespace corvane::texts {

inline constexpr char kEnterMessage[] = "Please enter some text message.";
inline constexpr char kNoBlankMessage[] = "There is no blank message in the phone numbers-messages list.";
inline constexpr char kSelectOnlyOne[] = "Please select only one record to update.";
inline constexpr char kFillAllQuestion[] =
    "This action will copy the message of composer box to all numbers in the list.\n\nDo you want to continue?";
inline constexpr char kFillSelectedQuestion[] =
    "This action will copy the message of composer box to the selected numbers in the list. The messages of rest "
    "of the numbers remain unchanged.\n\nDo you want to continue?";
inline constexpr char kFillBlankQuestion[] =
    "This action will copy the message of composer box to the blank list items. The messages of rest of the "
    "numbers remain unchanged.\n\nDo you want to continue?";
inline constexpr char kUpdateSelectedQuestion[] =
    "This action will copy the above message to the selected numbers in the list. The messages of rest of the "
    "numbers remain unchanged.\n\nDo you want to continue?";
// Format for the selected-numbers label: arg(count).
inline constexpr char kTotalSelected[] = "Total Selected Numbers : %1";

} // namespace corvane::texts
