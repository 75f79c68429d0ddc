#include "ui/core/RowKeys.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>

namespace {

class RowKeyFilter : public QObject
{
public:
    RowKeyFilter(QAbstractItemView *table, std::function<void()> open, std::function<void()> remove)
        : QObject(table), m_open(std::move(open)), m_remove(std::move(remove))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shift or Ctrl with an arrow or Delete keep their table meanings.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        const std::function<void()> *action = nullptr;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F2:
            action = &m_open;
            break;
        case Qt::Key_Delete:
            action = &m_remove;
            break;
        default:
            return false;
        }
        if (!*action)
            return false;
        (*action)();
        return true;
    }

private:
    std::function<void()> m_open;
    std::function<void()> m_remove;
};

} // namespace

void corvane::addRowKeys(QAbstractItemView *table, std::function<void()> open, std::function<void()> remove)
{
    if (!table)
        return;
    table->setTabKeyNavigation(false);
    table->installEventFilter(new RowKeyFilter(table, std::move(open), std::move(remove)));
}
