#pragma once
// The reminder tool panel ("Reminder Notes/Documents"): a plain-text note kept in
// "Reminder_Note.txt" and two short reminder lists kept in "AdvListView2.csv" and
// "AdvListView3.csv". The panel edits the suite's copies of them in place, so the close
// writes what is shown.
#include <QStringList>
#include <QWidget>

class QMenu;
class QPlainTextEdit;
class QTreeWidget;

namespace duv {

class PageHost;

class ReminderPanel : public QWidget
{
    Q_OBJECT
public:
    ReminderPanel(QString& note, QStringList& list1, QStringList& list2, PageHost& host,
                  QWidget* parent = nullptr);

    // Puts itself into the host's reminder tool panel.
    void attach();

    QPlainTextEdit* note() const { return m_note; }
    QTreeWidget* list(int index) const { return index == 0 ? m_list1 : m_list2; }
    QMenu* menu() const { return m_menu; }

    void newNote();
    void openNote();
    void saveNote();
    void saveNoteAs();
    void printNote();
    void changeFont();
    void changeFontColor(const QColor& colour);
    void chooseFontColor();
    void addReminder(int list);
    void deleteReminder(int list);
    // A list file was put back (a restore): the list shows and keeps its entries from now on.
    void reloadList(int list, const QStringList& entries);

private:
    QTreeWidget* makeList(const QString& name, const QStringList& entries);
    static void fillList(QTreeWidget* list, const QStringList& entries);
    void listChanged(int list);

    QString& m_noteText;
    QStringList& m_entries1;
    QStringList& m_entries2;
    PageHost& m_host;
    QPlainTextEdit* m_note;
    QTreeWidget* m_list1;
    QTreeWidget* m_list2;
    QMenu* m_menu;
};

} // namespace duv
