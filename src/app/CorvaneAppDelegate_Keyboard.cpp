// The main window's keys: the window-wide shortcuts, the recipient table's
// row keys and its context menu with the row actions.

#include "app/CorvaneAppDelegate.h"

#include "ui_CorvaneAppDelegate.h"

#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>

namespace {

// A shortcut does what its button does, and nothing while the button is off.
void pressWhenEnabled(QPushButton *button)
{
    if (button->isEnabled() && button->isVisible())
        button->click();
}

} // namespace

bool CorvaneAppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->idTableView && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return QMainWindow::eventFilter(watched, event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F2:
            doubleClickInTable();
            return true;
        case Qt::Key_Delete:
            Clear_Sel_Btn();
            return true;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CorvaneAppDelegate::connectKeyboard()
{
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [this] { pressWhenEnabled(m_ui->_sent_btn); });
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { pressWhenEnabled(m_ui->_help_btn); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this), &QShortcut::activated, this,
            [this] { pressWhenEnabled(m_ui->_exit_btn); });

    // Return or F2 edits the selected row, as a double click does; Delete
    // clears the selected rows. The table's own keys, not window shortcuts.
    m_ui->idTableView->installEventFilter(this);

    m_ui->idTableView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ui->idTableView, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(m_ui->idTableView);
        menu.addAction(QStringLiteral("&Edit Row..."), QKeySequence(Qt::Key_F2), this,
                       &CorvaneAppDelegate::doubleClickInTable)
            ->setEnabled(m_ui->idTableView->selectionModel()->selectedRows().size() == 1);
        for (QPushButton *button : {m_ui->_update_sel_msgs_btn, m_ui->_clear_sel_btn, m_ui->_select_not_sent_btn,
                                    m_ui->_select_not_confirmed_btn, m_ui->_select_partly_sent_btn,
                                    m_ui->_select_not_delivered_btn, m_ui->_send_selected_btn}) {
            QAction *action = menu.addAction(button->text(), button, &QPushButton::click);
            action->setEnabled(button->isEnabled() && !button->isHidden());
            if (button == m_ui->_clear_sel_btn)
                action->setShortcut(QKeySequence::Delete);
        }
        menu.exec(m_ui->idTableView->viewport()->mapToGlobal(at));
    });
}
