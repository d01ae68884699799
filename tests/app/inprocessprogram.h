#pragma once

#include "app/maincontroller.h"
#include "appfixture.h"
#include "repository/itemtable.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/navbar.h"

#include <QAction>
#include <QtTest>

namespace quorvo::test {

// The whole program in this process: the real window, clipboard watcher and preview, shown
// without the wizard.
struct InProcessProgram
{
    AppFixture fx{AppFixture::Start::WizardSwitchedOff};
    MainController controller{fx.appFolder(), &fx.prompter};

    InProcessProgram()
    {
        QVERIFY(controller.FormCreate());
        controller.ShowMainWindow();
    }
    TfrmMain &frm() { return controller.frmMain(); }
    ItemTable &table() { return controller.state().cdsClipboardData; }
    // Runs a command of the navigation bar, as a click on it would.
    void trigger(const char *name)
    {
        frm().dxNavBar1()->item(QString::fromLatin1(name))->trigger();
    }
};

} // namespace quorvo::test
