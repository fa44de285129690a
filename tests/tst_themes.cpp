// Themes: the stored theme number, the chooser's check boxes and the looks themselves.
#include "app/TForm1.h"
#include "services/TForm2.h"
#include "services/ThemeChooser.h"
#include "services/Themes.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QSettings>
#include <QTest>

using namespace duv;
using namespace duv::test;

namespace {

// Lies in the "Theme" group, so removing that group in init() clears it too.
const QString kStyleKey = QStringLiteral("Theme/Style");
// A look no theme has, to see whether a theme was applied.
const QString kDesignedLook = QStringLiteral("QLabel { color: #123456; }");

// Relative luminance from 0 for black to 1 for white; the three weights add up to 1. Green counts
// most, so equal steps in red or blue change the result less.
qreal luminance(const QColor& colour)
{
    // Turns a gamma-encoded sRGB channel (0 to 1) into linear light, as the weights only hold for
    // linear values. Very dark channels use the straight part of the curve.
    const auto channel = [](qreal c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

// Contrast ratio as used for legibility of text (1 to 21).
qreal contrast(const QColor& a, const QColor& b)
{
    // The lighter colour goes on top, so the order of the arguments doesn't matter. The 0.05 also
    // keeps black from dividing by zero: white on black gives 1.05 / 0.05 = 21, equal colours give
    // 1.
    const qreal la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// Returns a list instead of one number, so a test also notices two boxes checked at once or none.
// The order is that of Themes(), and the chooser must have a box for each number in that table.
QList<int> checkedNumbers(const ThemeChooser& chooser)
{
    QList<int> out;
    for (const Theme& theme : Themes())
        if (chooser.checkBox(theme.number)->isChecked())
            out << theme.number;
    return out;
}

// Delivers the event synchronously and straight to the target, with no hit testing, so a point
// outside the widget still reaches it. The global position is worked out from where the target is
// now: once the panel has moved, the same local point means another place on screen.
void sendMouse(QWidget* target, QEvent::Type type, const QPoint& local, Qt::MouseButtons buttons)
{
    // A move is caused by no single button, so the held ones are given in buttons alone. For a
    // release, callers pass NoButton there, since the released button no longer counts as held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

// QTest runs initTestCase() once, then init() before each test and each data row. The tests share
// the application's style sheet, palette and style as well as the settings; init() resets only the
// sheet and the setting, so a palette stays as the previous test left it.
class TestThemes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void savedTheme_data();
    void savedTheme();
    void clickingTheCheckedBoxOnlyClearsIt();
    void clickingAnotherBoxChoosesIt_data();
    void clickingAnotherBoxChoosesIt();
    void everyThemeLooksDifferent();
    void everyThemeIsLegible_data();
    void everyThemeIsLegible();
    void terminalIsMonospaced();
    void terminalAndBackRestoresTheWindow_data();
    void terminalAndBackRestoresTheWindow();
    void chooserPanel();
    void draggingMovesThePanelWithinTheWindow();

private:
    // QSettings keeps the first configuration folder it sees for the whole process, so one
    // environment serves every test and init() clears the setting.
    TestEnvironment m_env;
};

void TestThemes::initTestCase()
{
    // Both names decide which file a default-constructed QSettings opens, so they must be set
    // before the first one is made.
    QCoreApplication::setOrganizationName(QStringLiteral("DUVContactManager"));
    QCoreApplication::setApplicationName(QStringLiteral("duvbelvix"));
    // A failure here ends the run before init() can remove keys from a settings file outside the
    // test's configuration folder.
    QVERIFY2(QSettings().fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")),
             qPrintable(QSettings().fileName()));
}

void TestThemes::init()
{
    // Removes the whole group, so each row starts as if no theme had ever been chosen.
    QSettings().remove(QStringLiteral("Theme"));
    qApp->setStyleSheet(kDesignedLook);
}

void TestThemes::savedTheme_data()
{
    QTest::addColumn<QVariant>("stored"); // invalid: nothing stored
    QTest::addColumn<int>("expected");    // 0: no box checked, look unchanged

    // Two kinds of unusable value are told apart: text that is no number falls back to theme 5,
    // while a number without a theme leaves all boxes clear and the look alone.
    QTest::newRow("nothing stored") << QVariant() << 5;
    QTest::newRow("1") << QVariant(QStringLiteral("1")) << 1;
    QTest::newRow("14") << QVariant(QStringLiteral("14")) << 14;
    QTest::newRow("18") << QVariant(QStringLiteral("18")) << 18;
    QTest::newRow("unused 10") << QVariant(QStringLiteral("10")) << 0;
    QTest::newRow("unused 17") << QVariant(QStringLiteral("17")) << 0;
    QTest::newRow("0") << QVariant(QStringLiteral("0")) << 0;
    QTest::newRow("negative") << QVariant(QStringLiteral("-7")) << 0;
    QTest::newRow("not a number") << QVariant(QStringLiteral("Luna")) << 5;
    // The whole text has to be a number: "7a" must give the default 5, not 7.
    QTest::newRow("number with text") << QVariant(QStringLiteral("7a")) << 5;
    QTest::newRow("empty text") << QVariant(QString()) << 5;
}

void TestThemes::savedTheme()
{
    QFETCH(QVariant, stored);
    QFETCH(int, expected);
    // An invalid variant must not be written, as that would create the key and spoil the last
    // check. The empty text is a valid variant and does get stored.
    if (stored.isValid())
        QSettings().setValue(kStyleKey, stored);

    ThemeChooser chooser;
    // A box left checked from before must be cleared.
    chooser.checkBox(12)->setChecked(true);
    chooser.applySavedTheme();

    // Box 12 was ticked by code, and no row expects 12, so a leftover tick shows up here as an
    // extra number.
    QCOMPARE(checkedNumbers(chooser), expected ? QList<int>{expected} : QList<int>{});
    if (expected) {
        const ThemeColours* colours = FindThemeColours(expected);
        QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(colours->window));
        QCOMPARE(qApp->styleSheet(), ThemeStyleSheet(*colours));
    } else {
        // The marker sheet also proves that ticking box 12 by code applied nothing: only a theme
        // being applied would have replaced it.
        QCOMPARE(qApp->styleSheet(), kDesignedLook);
    }
    // Reading never writes.
    QCOMPARE(QSettings().contains(kStyleKey), stored.isValid());
}

void TestThemes::clickingTheCheckedBoxOnlyClearsIt()
{
    QSettings().setValue(kStyleKey, QStringLiteral("7"));
    ThemeChooser chooser;
    chooser.applySavedTheme();
    QCOMPARE(checkedNumbers(chooser), QList<int>{7});
    // applySavedTheme() has just replaced the marker with theme 7's sheet. Putting it back makes
    // any renewed applying visible after the click.
    qApp->setStyleSheet(kDesignedLook);

    chooser.checkBox(7)->click();
    QCOMPARE(checkedNumbers(chooser), QList<int>{});
    QCOMPARE(qApp->styleSheet(), kDesignedLook);
    // The stored number outlives the cleared box, so reading the setting again still yields theme
    // 7.
    QCOMPARE(QSettings().value(kStyleKey).toString(), QStringLiteral("7"));
}

// The default theme is left out because its box is already checked when nothing is stored;
// clicking it would clear it instead of choosing it.
void TestThemes::clickingAnotherBoxChoosesIt_data()
{
    QTest::addColumn<int>("number");
    for (const Theme& theme : Themes())
        if (theme.number != kDefaultThemeNumber)
            QTest::newRow(qPrintable(theme.styleName)) << theme.number;
}

void TestThemes::clickingAnotherBoxChoosesIt()
{
    QFETCH(int, number);
    ThemeChooser chooser;
    chooser.applySavedTheme();
    QCOMPARE(checkedNumbers(chooser), QList<int>{kDefaultThemeNumber});

    // One click must clear the default's box, store the number as decimal text and apply the
    // colours at once.
    chooser.checkBox(number)->click();
    QCOMPARE(checkedNumbers(chooser), QList<int>{number});
    QCOMPARE(QSettings().value(kStyleKey).toString(), QString::number(number));
    QCOMPARE(StoredThemeNumber(), number);
    QCOMPARE(QApplication::palette().color(QPalette::Window),
             QColor(FindThemeColours(number)->window));
}

void TestThemes::everyThemeLooksDifferent()
{
    // Sets drop duplicates, so their sizes match the number of themes only if no two looks are
    // equal. Two themes with the same sheet would leave the set one short.
    QSet<QString> sheets, palettes;
    for (const Theme& theme : Themes()) {
        ApplyThemeStyle(theme.number);
        sheets.insert(qApp->styleSheet());
        const QPalette palette = QApplication::palette();
        QStringList colours;
        // Four roles joined into one string stand for the palette; themes may share some of these
        // colours but not all four.
        for (QPalette::ColorRole role :
             {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::Highlight})
            colours << palette.color(role).name();
        palettes.insert(colours.join(QLatin1Char(',')));
    }
    QCOMPARE(sheets.size(), Themes().size());
    QCOMPARE(palettes.size(), Themes().size());

    // A number outside the table keeps the look.
    const QString last = qApp->styleSheet();
    ApplyThemeStyle(17);
    QCOMPARE(qApp->styleSheet(), last);

    // Under the style sheet every look is drawn by Fusion.
    qApp->setStyleSheet(QString());
    // While a style sheet is set, QApplication::style() returns Qt's own style sheet wrapper and
    // the cast would fail. Clearing the sheet first exposes the proxy style beneath.
    const auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
    QVERIFY(style);
    QCOMPARE(style->baseStyle()->name(), QStringLiteral("fusion"));
}

void TestThemes::everyThemeIsLegible_data()
{
    QTest::addColumn<int>("number");
    for (const Theme& theme : Themes())
        QTest::newRow(qPrintable(theme.styleName)) << theme.number;
}

void TestThemes::everyThemeIsLegible()
{
    QFETCH(int, number);
    const ThemeColours& c = *FindThemeColours(number);
    // The palette is built without being applied, so this test leaves the application's look
    // untouched.
    const QPalette p = ThemePalette(c);
    // The first rows check the palette, the later ones the colours taken directly from the theme.
    // Where a surface has a top and a bottom colour, the text is measured against both, since it
    // may read well on one and not on the other. Pressed surfaces are paired with the hover text.
    const struct
    {
        const char* what;
        QColor text, background;
    } pairs[] = {
        {"window text", p.color(QPalette::WindowText), p.color(QPalette::Window)},
        {"edit text", p.color(QPalette::Text), p.color(QPalette::Base)},
        {"alternate rows", p.color(QPalette::Text), p.color(QPalette::AlternateBase)},
        {"button text", p.color(QPalette::ButtonText), p.color(QPalette::Button)},
        {"selection", p.color(QPalette::HighlightedText), p.color(QPalette::Highlight)},
        {"inactive selection", p.color(QPalette::Inactive, QPalette::HighlightedText),
         p.color(QPalette::Inactive, QPalette::Highlight)},
        {"tool tip", p.color(QPalette::ToolTipText), p.color(QPalette::ToolTipBase)},
        {"link", p.color(QPalette::Link), p.color(QPalette::Base)},
        {"tool button on window", p.color(QPalette::ButtonText), p.color(QPalette::Window)},
        {"button top", QColor(c.buttonText), QColor(c.buttonTop)},
        {"button bottom", QColor(c.buttonText), QColor(c.buttonBottom)},
        {"bar top", QColor(c.barText), QColor(c.barTop)},
        {"bar bottom", QColor(c.barText), QColor(c.barBottom)},
        {"hover top", QColor(c.hoverText), QColor(c.hoverTop)},
        {"hover bottom", QColor(c.hoverText), QColor(c.hoverBottom)},
        {"pressed top", QColor(c.hoverText), QColor(c.pressedTop)},
        {"pressed bottom", QColor(c.hoverText), QColor(c.pressedBottom)},
        {"menu", QColor(c.menuText), QColor(c.menuBase)},
        {"group title", QColor(c.titleText), QColor(c.window)},
        {"style sheet tool tip", QColor(c.toolTipText), QColor(c.toolTipBase)},
    };
    for (const auto& pair : pairs) {
        const qreal ratio = contrast(pair.text, pair.background);
        // 4.5 is the usual minimum ratio for normal-sized text. QVERIFY2 returns on failure, so a
        // theme reports just its first bad pair, with the ratio to two decimals.
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2 on %3 is %4:1")
                                              .arg(QLatin1String(pair.what), pair.text.name(),
                                                   pair.background.name())
                                              .arg(ratio, 0, 'f', 2)));
    }
    // Disabled text is dimmer but still readable.
    QVERIFY(contrast(p.color(QPalette::Disabled, QPalette::WindowText),
                     p.color(QPalette::Window)) >= 2.0);
}

void TestThemes::terminalIsMonospaced()
{
    ApplyThemeStyle(14);
    QLabel terminal(QStringLiteral("Terminal"));
    // The label is never shown, so it has to be polished by hand before its font reflects the
    // style sheet.
    terminal.ensurePolished();
    // QFontInfo describes the font actually found, not the one asked for, so this needs a
    // monospaced font on the machine.
    QVERIFY(QFontInfo(terminal.font()).fixedPitch());

    // Going back to the default shows that the fixed-pitch font doesn't stick to widgets made
    // later.
    ApplyThemeStyle(kDefaultThemeNumber);
    QLabel luna(QStringLiteral("Luna"));
    luna.ensurePolished();
    QVERIFY(!QFontInfo(luna.font()).fixedPitch());
}

void TestThemes::terminalAndBackRestoresTheWindow_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("default") << kDefaultThemeNumber;
    QTest::newRow("Windows 7") << 12;
}

void TestThemes::terminalAndBackRestoresTheWindow()
{
    QFETCH(int, number);
    // The environment is shared by both rows, so the data is created by the first one that needs
    // it.
    if (!QFileInfo::exists(m_env.dataPath(QStringLiteral("Database/DUVPlanner.mdb"))))
        m_env.createDataRoot();
    ScriptedDialogs box;
    TForm1 window;
    QVERIFY(window.started());
    TForm2 selectList;
    window.connectServices(selectList);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* chooser = window.findChild<ThemeChooser*>();
    QVERIFY(chooser);
    // Clicking a box that is already checked would clear it, which matters for the default row.
    if (!chooser->checkBox(number)->isChecked())
        chooser->checkBox(number)->click();
    // Layout requests are posted, not handled at once. Delivering them now lets the size settle
    // before it is recorded as the reference.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    const QStringList names{QStringLiteral("DBPlanner1"), QStringLiteral("DBPlannerMonthView1"),
                            QStringLiteral("AdvNavBar2")};
    auto fonts = [&] {
        // The window's own font comes first, then those of the named widgets, so one comparison
        // covers them all.
        QList<QFont> out{window.font()};
        for (const QString& name : names)
            out << window.findChild<QWidget*>(name)->font();
        return out;
    };
    const QSize size = window.size();
    const QList<QFont> before = fonts();

    // Checking that theme 14 really reached the named widgets keeps the later comparison from
    // passing merely because nothing had changed.
    chooser->checkBox(14)->click();
    for (const QString& name : names)
        QVERIFY2(QFontInfo(window.findChild<QWidget*>(name)->font()).fixedPitch(),
                 qPrintable(name));

    chooser->checkBox(number)->click();
    QCOMPARE(window.size(), size);
    QCOMPARE(fonts(), before);
    for (const QString& name : names)
        QVERIFY2(!QFontInfo(window.findChild<QWidget*>(name)->font()).fixedPitch(),
                 qPrintable(name));
}

void TestThemes::chooserPanel()
{
    QWidget window;
    window.resize(1228, 918);
    // The window owns the panel and deletes it at the end of the test.
    auto* chooser = new ThemeChooser(&window);
    window.show();
    QCOMPARE(chooser->objectName(), QStringLiteral("AdvSmoothPanel_Theme"));
    QCOMPARE(chooser->size(), QSize(497, 369));
    // Showing a parent also shows its children unless they were hidden explicitly, so the panel
    // must have hidden itself.
    QVERIFY(chooser->isHidden());

    bool titled = false;
    for (const QLabel* label : chooser->findChildren<QLabel*>())
        titled = titled || label->text() == QLatin1String("Change Theme ");
    QVERIFY(titled);
    chooser->showAt(QPoint(400, 232));
    QVERIFY(chooser->isVisible());
    QCOMPARE(chooser->pos(), QPoint(400, 232));

    // The count together with the lookup by name below means one box per theme and no extra ones.
    QCOMPARE(chooser->findChildren<QCheckBox*>().size(), Themes().size());
    for (const Theme& theme : Themes()) {
        const auto* box = chooser->findChild<QCheckBox*>(theme.checkBoxName);
        QVERIFY2(box, qPrintable(theme.checkBoxName));
        QCOMPARE(box->text(), theme.caption);
        QCOMPARE(box->accessibleName(), theme.caption);
        // Every caption fits: nothing of it is cut off by the panel.
        QVERIFY2(box->geometry().right() < chooser->contentsRect().right(),
                 qPrintable(theme.caption));
        QVERIFY2(box->width() >= box->sizeHint().width(),
                 qPrintable(QStringLiteral("%1: %2 < %3")
                                .arg(theme.caption)
                                .arg(box->width())
                                .arg(box->sizeHint().width())));
    }

    auto* close = chooser->findChild<QPushButton*>(QStringLiteral("Close_Theme"));
    QVERIFY(close);
    QCOMPARE(close->text(), QStringLiteral("Close"));
    // Closing only hides the panel; it isn't deleted, so the pointer stays usable.
    close->click();
    QVERIFY(chooser->isHidden());
}

void TestThemes::draggingMovesThePanelWithinTheWindow()
{
    QWidget window;
    window.resize(1228, 918);
    auto* chooser = new ThemeChooser(&window);
    window.show();
    chooser->showAt(QPoint(400, 232));

    // The title is no control of its own: pressing on it grabs the panel.
    QLabel* title = nullptr;
    for (QLabel* label : chooser->findChildren<QLabel*>())
        if (label->text() == QLatin1String("Change Theme "))
            title = label;
    QVERIFY(title);
    sendMouse(title, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    // The point is given in the title's coordinates and mapped to the panel. From (5, 5) to (55,
    // 35) is a shift of (50, 30), taking the panel from (400, 232) to (450, 262).
    sendMouse(chooser, QEvent::MouseMove, title->mapTo(chooser, QPoint(55, 35)), Qt::LeftButton);
    QCOMPARE(chooser->pos(), QPoint(450, 262));

    // Dragged past the window's edge it stops at the edge.
    sendMouse(chooser, QEvent::MouseMove, QPoint(3000, -3000), Qt::LeftButton);
    // The whole panel stays inside: the largest x is 1228 - 497 = 731, and the smallest y is 0.
    QCOMPARE(chooser->pos(), QPoint(1228 - 497, 0));
    sendMouse(chooser, QEvent::MouseButtonRelease, QPoint(10, 10), Qt::NoButton);

    // Moving without a pressed button does nothing.
    const QPoint rest = chooser->pos();
    sendMouse(chooser, QEvent::MouseMove, QPoint(100, 100), Qt::NoButton);
    QCOMPARE(chooser->pos(), rest);

    // Pressing a check box does not start a drag.
    QCheckBox* box = chooser->checkBox(1);
    // The moves go to the box itself, as Qt sends them to the widget that took the press. The
    // panel must stay where the earlier drag left it.
    sendMouse(box, QEvent::MouseButtonPress, QPoint(6, box->height() / 2), Qt::LeftButton);
    sendMouse(box, QEvent::MouseMove, QPoint(200, 200), Qt::LeftButton);
    QCOMPARE(chooser->pos(), rest);
    sendMouse(box, QEvent::MouseButtonRelease, QPoint(200, 200), Qt::NoButton);
}

// Creates the QApplication before the test object, which the widgets and qApp calls here depend
// on.
QTEST_MAIN(TestThemes)
#include "tst_themes.moc"
