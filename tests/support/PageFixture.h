#pragma once
// What the page tests share: every test case runs in fresh temporary folders with the dialogs
// and the desktop scripted and a host of its own, and drives the page through its controls,
// found by their names, as a user does.
#include "tests/support/Controls.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QMenu>
#include <QSize>
#include <QTest>
#include <memory>

namespace duv::test {

template <typename Page> class PageFixture
{
protected:
    // Fresh folders, with `folder` (the data root itself when empty) made under the data root,
    // the dialogs and the shell installed, and a new host.
    void setUp(const QString& folder = QString())
    {
        m_env = std::make_unique<TestEnvironment>();
        QDir().mkpath(folder.isEmpty() ? m_env->dataRoot() : m_env->dataPath(folder));
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_shell = std::make_unique<RecordingShell>();
        m_host = std::make_unique<RecordingHost>();
    }

    // The page goes first: it may still reach the host and the seams as it closes.
    void tearDown()
    {
        m_page.reset();
        m_host.reset();
        m_shell.reset();
        m_dialogs.reset();
        m_env.reset();
    }

    // Shows the page at a size and, once it is on screen, tells it so, as the main window's
    // ShowPage does.
    void showPage(QSize size)
    {
        m_page->resize(size);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        m_page->pageShown();
    }

    template <typename T> T* child(const char* name) const
    {
        return duv::test::child<T>(m_page.get(), name);
    }
    template <typename T> T* child(const QString& name) const
    {
        return duv::test::child<T>(m_page.get(), name);
    }
    template <typename T> static T* child(const QObject* parent, const char* name)
    {
        return duv::test::child<T>(parent, name);
    }

    // A button of the page clicked with the mouse.
    void click(const char* name) const
    {
        auto* button = child<QAbstractButton>(name);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // A button of the page clicked through its click(), as a shortcut does: this reaches a
    // button in a hidden panel too.
    void activate(const char* name) const
    {
        auto* button = child<QAbstractButton>(name);
        QVERIFY(button);
        button->click();
    }

    // An entry of any of the page's menus by its text.
    void menu(const QString& entry) const
    {
        for (QMenu* m : m_page->template findChildren<QMenu*>())
            for (QAction* a : m->actions())
                if (a->text() == entry) {
                    a->trigger();
                    return;
                }
        QFAIL(qPrintable(QStringLiteral("no menu entry ") + entry));
    }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<RecordingShell> m_shell;
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<Page> m_page;
};

} // namespace duv::test
