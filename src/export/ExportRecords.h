#pragma once
// The records the sent-items and templates exports read: the store's sent
// records, and the text of each template, so the writer needs no window.

#include "stores/SentItemStore.h"

#include <QString>

namespace corvane {

// The sent items export reads the store's own records.
using SentExportRecord = SentRecord;

struct TemplateExportRecord
{
    QString Message;
};

} // namespace corvane
