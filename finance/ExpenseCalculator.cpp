/*
 * A four-operation calculator that works strictly from left to right: 2 + 3 * 4 = gives 20.
 * Buttons feed press(), which edits the display text; the display itself is the current operand.
 * m_accumulator holds the result so far, m_pending the operator waiting for its right-hand
 * operand, and m_startNew tells whether the next digit begins a new number. applyPending() folds
 * the display into the accumulator, and copyValue() hands the shown value to the clipboard and the
 * memo.
 */
#include "finance/ExpenseCalculator.h"

#include "platform/Accessible.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHideEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

namespace duv {

namespace {
// Doubles as a state: press() compares the display with this text to know that the last division
// failed.
const QString kError = QStringLiteral("Error");
}

ExpenseCalculator::ExpenseCalculator(QPlainTextEdit* noteMemo, QWidget* parent)
    : QWidget(parent), m_noteMemo(noteMemo)
{
    setObjectName(QStringLiteral("AdvSmoothCalculator1"));
    setToolTip(QStringLiteral("Click on Copy to Clipboard"));
    setAccessibleName(QStringLiteral("Calculator"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    Edit_Calculator = named(new QLineEdit(QStringLiteral("0"), this), "Edit_Calculator");
    Edit_Calculator->setReadOnly(true);
    Edit_Calculator->setAlignment(Qt::AlignRight);
    setAccessible(Edit_Calculator, QStringLiteral("Calculator display"));
    grid->addWidget(Edit_Calculator, 0, 0, 1, 4);
    const char* const keys[] = {"7", "8", "9", "/", "4", "5", "6", "*",
                                "1", "2", "3", "-", "0", ".", "=", "+"};
    // Keys fill rows of four below the display in row 0: i = 5 is "5", at row 2, column 1. Object
    // names follow the position, not the digit, so Key_0 is "7".
    for (int i = 0; i < 16; ++i) {
        const QString key = QLatin1String(keys[i]);
        auto* button = new QPushButton(key, this);
        button->setObjectName(QStringLiteral("Key_") + QString::number(i));
        connect(button, &QPushButton::clicked, this, [this, key] { press(key); });
        grid->addWidget(button, 1 + i / 4, i % 4);
    }
    auto* clear = named(new QPushButton(QStringLiteral("C"), this), "Key_Clear");
    connect(clear, &QPushButton::clicked, this, [this] { press(QStringLiteral("C")); });
    grid->addWidget(clear, 5, 0, 1, 2);
    auto* copy = named(new QPushButton(QStringLiteral("Copy"), this), "Button_Copy");
    copy->setToolTip(QStringLiteral("Click on Copy to Clipboard"));
    connect(copy, &QPushButton::clicked, this, &ExpenseCalculator::copyValue);
    grid->addWidget(copy, 5, 2, 1, 2);
}

QString ExpenseCalculator::displayText() const
{
    return Edit_Calculator->text();
}

// With no operator pending the shown number starts a new chain. Fifteen digits hide binary
// rounding: 0.1 + 0.2 shows 0.3.
void ExpenseCalculator::applyPending()
{
    const double shown = QLocale::c().toDouble(Edit_Calculator->text());
    if (m_pending == QLatin1String("+"))
        m_accumulator += shown;
    else if (m_pending == QLatin1String("-"))
        m_accumulator -= shown;
    else if (m_pending == QLatin1String("*"))
        m_accumulator *= shown;
    else if (m_pending == QLatin1String("/")) {
        // Returns before the display is rewritten below, so the error text stays; the accumulator
        // is not touched.
        if (shown == 0) {
            Edit_Calculator->setText(kError);
            m_pending.clear();
            return;
        }
        m_accumulator /= shown;
    } else
        m_accumulator = shown;
    Edit_Calculator->setText(QString::number(m_accumulator, 'g', 15));
}

void ExpenseCalculator::press(const QString& key)
{
    if (key == QLatin1String("C")) {
        m_accumulator = 0;
        m_pending.clear();
        m_startNew = true;
        Edit_Calculator->setText(QStringLiteral("0"));
        return;
    }
    const bool digit = key.size() == 1 && (key[0].isDigit() || key[0] == u'.');
    if (digit) {
        QString text =
            m_startNew || Edit_Calculator->text() == kError ? QString() : Edit_Calculator->text();
        if (key == QLatin1String(".") && text.contains(u'.'))
            return;
        // A lone zero is replaced, so 0 then 7 reads 7 and not 07; before a point it stays, giving
        // "0.".
        if (text == QLatin1String("0") && key != QLatin1String("."))
            text.clear();
        Edit_Calculator->setText(text.isEmpty() && key == QLatin1String(".") ? QStringLiteral("0.")
                                                                             : text + key);
        m_startNew = false;
        return;
    }
    // After an error, operators and "=" are ignored until a digit or "C" replaces the text.
    if (Edit_Calculator->text() == kError)
        return;
    // An operator straight after another just replaces it: 5 + * 2 = gives 10. "=" applies even
    // without a new operand, so 5 + = also gives 10.
    if (!m_startNew || key == QLatin1String("="))
        applyPending();
    m_pending = key == QLatin1String("=") ? QString() : key;
    m_startNew = true;
}

// The error text does not parse as a number, so nothing is copied then. Formatting the value again
// tidies the typed text: 0.50 is copied as 0.5.
void ExpenseCalculator::copyValue()
{
    bool ok = false;
    const double value = QLocale::c().toDouble(Edit_Calculator->text(), &ok);
    if (!ok)
        return;
    const QString text = QString::number(value, 'g', 15);
    QApplication::clipboard()->setText(text);
    if (m_noteMemo)
        m_noteMemo->setPlainText(m_noteMemo->toPlainText() + QStringLiteral("\nCopied: ") + text);
}

// Minimising the window sends a spontaneous event, which keeps the notes.
void ExpenseCalculator::hideEvent(QHideEvent* event)
{
    // Leaving the panel (another one opens) takes the noted values away with it.
    if (m_noteMemo && !event->spontaneous())
        m_noteMemo->clear();
    QWidget::hideEvent(event);
}

} // namespace duv
