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
// Format for the count label: arg(count).
inline constexpr char kTotalNumbers[] = "Total Numbers : %1";

} // namespace corvane::texts
