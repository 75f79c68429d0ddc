#pragma once
// The fixed texts of the recipient list, shared by every window that shows
// them. Messages go through Show_MessageBox, which adds the leading line end;
// questions go through Show_YES_NO_MessageBox as they stand.

namespace corvane::texts {

inline constexpr char kInvalidNumber[] = "Please enter a valid phone number.";
inline constexpr char kNumberExists[] = "Entered number already exists.";
inline constexpr char kNumberExcluded[] = "Entered number is in exclusion list.";
inline constexpr char kListEmpty[] = "Phone numbers-Messages list is empty.";
inline constexpr char kSelectRecord[] =
    "Please select at least one record from the phone numbers-messages list to continue.";
inline constexpr char kClearAllQuestion[] =
    "\nThis option will clear the entire list contents. Are you sure you want to continue "
    "clearing the entire list?";
inline constexpr char kResetQuestion[] =
    "\nReset clears the list, the number field and the message, and turns every option off. Are you sure you "
    "want to reset?";
inline constexpr char kLoadAddedNothing[] =
    "Either file is corrupted or selected file contains invalid characters.\n\nOR\n\n"
    "Recipient number is skipped because of using 'Skip Duplicate Numbers' or 'Exclusion List' option.";
// Lines of a numbers file that are not numbers: the count, then the first
// few, each "line %1: %2" (its number and text).
inline constexpr char kOneLineNotANumber[] = "1 line of the file is not a phone number and was not loaded:";
inline constexpr char kLinesNotNumbers[] = "%1 lines of the file are not phone numbers and were not loaded. The first:";
inline constexpr char kInvalidLine[] = "line %1: %2";
// A row whose number is a valid fixed line: the hint the window shows, and
// the command line's warning (arg(number)).
inline constexpr char kLandlineHint[] = "may not receive SMS";
inline constexpr char kLandlineToolTip[] = "A landline number: it may not receive SMS. It is sent all the same.";
inline constexpr char kLandlineWarning[] = "Warning: %1 is a landline number and may not receive SMS; it is sent all the same.";
// Format for the count label: arg(count).
inline constexpr char kTotalNumbers[] = "Total Numbers : %1";

} // namespace corvane::texts
