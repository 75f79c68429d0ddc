#pragma once
// The exclusion wizard's number screen: the numbers of the list being created
// or edited, typed one by one, loaded from a file, edited in their dialog or
// removed. The draft tells whether they hold changes not saved yet.

#include "stores/ExclusionNumberDraft.h"

#include <QObject>

class QAbstractItemView;
class QLabel;
class QLineEdit;
class QWidget;
class PleaseWait_Modeless;
class Update_Ex_Num;

namespace corvane {

class ExclusionNumbersScreen : public QObject
{
    Q_OBJECT

public:
    struct Controls
    {
        QAbstractItemView *table;
        QLineEdit *numberField;
        QLineEdit *fileField;
        QLabel *count;
    };
    // The please-wait panel and the number dialog cover window.
    ExclusionNumbersScreen(const Controls &controls, QWidget *window);

    ExclusionNumberDraft &draft() { return m_draft; }
    const ExclusionNumberDraft &draft() const { return m_draft; }
    Update_Ex_Num *editDialog() const { return m_updateDialog; }

    // Empty, with nothing to save.
    void start();
    // The stored numbers of a list, with nothing to save.
    void openList(const QString &name);

    void addTypedNumber();
    void browseForFile();
    void loadFile();
    void updateChosenNumber();
    // Edits the chosen number in its dialog (a double click, too).
    void OnGetSelected();
    void removeChosenNumbers();
    void limitNumberField();

private:
    void Update_Exclusion_Num_Count();

    Controls m_controls;
    QWidget *m_window;
    ExclusionNumberDraft m_draft;
    Update_Ex_Num *m_updateDialog;
    PleaseWait_Modeless *plz_wait_Window;
};

} // namespace corvane
