#pragma once

#include "platform/CWString.h"

#include <QObject>

#include <vector>

class QDropEvent;
class CWinControl;
class QWidget;
class rg_TavenorWenJianTuoFangLei;

// Watches the window of one registered control for drops of local files and
// folders and hands them to the control's manager. It lives as a child of the
// window, so it goes with it; the manager detaches it when the manager goes.
class DropFilter : public QObject {
public:
    DropFilter(QWidget& window, rg_TavenorWenJianTuoFangLei& manager, const CWinControl* control);
    ~DropFilter() override;

    rg_TavenorWenJianTuoFangLei* Manager() const { return m_manager; }
    // No drop reaches the manager from now on; the filter goes soon after.
    void Detach();

    static DropFilter* ForWindow(const QWidget* window);
    static std::vector<DropFilter*> OfManager(const rg_TavenorWenJianTuoFangLei* manager);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OnDrop(QDropEvent& event);
    void Report(const std::vector<CWString>& paths);

    const QWidget* m_window;
    rg_TavenorWenJianTuoFangLei* m_manager;
    const CWinControl* m_control;
};
