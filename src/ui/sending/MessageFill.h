#pragma once
// Copies one message into rows of the recipient table: every row, or only the
// rows whose message is empty (a message of spaces is not empty). A filled row
// keeps its number and its place.

#include <QList>
#include <QString>

namespace corvane {

class RecipientTableModel;

enum class FillTarget { AllRows, BlankRows };

// Returns how many rows were changed. Only the rows at onlyRows are looked
// at when it is not empty. Call on the model's thread.
int fillRecipientMessages(RecipientTableModel &model, const QString &message, FillTarget target,
                          const QList<int> &onlyRows = {});

} // namespace corvane
