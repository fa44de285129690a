#pragma once
// The calculator of the navigation bar's "Expenses" panel: the four operations on decimal
// numbers and "Copy", which puts the shown value on the clipboard and notes it in the
// password generator's memo (the panel's neighbour), which leaving the panel empties.
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

namespace duv {

class ExpenseCalculator : public QWidget
{
    Q_OBJECT
public:
    // noteMemo: where "Copy" notes the value; may be null.
    explicit ExpenseCalculator(QPlainTextEdit* noteMemo, QWidget* parent = nullptr);

    QString displayText() const;
    // A key as its button reads: "0"-"9", ".", "+", "-", "*", "/", "=", "C".
    void press(const QString& key);
    void copyValue();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void applyPending();

    QLineEdit* Edit_Calculator;
    QPointer<QPlainTextEdit> m_noteMemo;
    double m_accumulator = 0;
    QString m_pending;
    bool m_startNew = true;
};

} // namespace duv
