#pragma once
// Shows the please-wait panel for a scope and hides it on every way out of
// it, early returns and exceptions included. Panel is the panel itself or a
// window whose Show_Create_Modeless and Hide_Destroy_Modeless show its own.

#include <QtGlobal>

#include <utility>

namespace corvane {

template<class Panel>
class ScopedPleaseWait
{
public:
    explicit ScopedPleaseWait(Panel &panel) : m_panel(&panel) { m_panel->Show_Create_Modeless(); }
    ~ScopedPleaseWait() { hide(); }
    Q_DISABLE_COPY_MOVE(ScopedPleaseWait)

    // Hides the panel before the scope ends, so that a message can be read.
    void hide()
    {
        if (Panel *panel = std::exchange(m_panel, nullptr))
            panel->Hide_Destroy_Modeless();
    }

private:
    Panel *m_panel;
};

} // namespace corvane
