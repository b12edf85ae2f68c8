#pragma once
// The section picker: a sorted list of names (profile categories, material groups, glass
// types, ...) with Accept and Cancel, and a status line that describes the highlighted name.
#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QListWidget;

class TSelectSectionForm : public QDialog
{
    Q_OBJECT
  public:
    explicit TSelectSectionForm(QWidget *parent = nullptr);
    ~TSelectSectionForm() override;

    // The names, shown sorted; the first is selected when the list is not empty.
    void SetItems(const QStringList &names);
    // Selects a name (exact match first, then without regard to case); false when absent.
    bool SelectName(const QString &name);
    // Turns the highlighted name into the status line's text; without one (or with an empty
    // function) the status line shows the name itself.
    void SetStatusProc(std::function<QString(const QString &)> proc);
    // After "&Accept" or a double click: the selected name ("" when none) and its index in
    // the sorted list (-1 when none).
    QString SelectedName() const;
    int SelectedIndex() const;

    QListWidget *List() const { return list_; }
    QString StatusText() const;

  private:
    void showStatus();

    QListWidget *list_;
    QLabel *status_;
    std::function<QString(const QString &)> statusProc_;
};

// The program's one picker.
TSelectSectionForm &SelectSectionForm();
