#pragma once
// The library browser: the sections of the profile library in file order on the left, the
// profiles of the selected section on the right, and a chart of the selected profile below.
// Double-clicking a profile or "Accept" chooses it.
//
// The library file is read when the browser is opened and let go when it closes. The chart
// height and the list width are kept in the program's settings under "Select Profile Form"
// ("ChartHeight", "ListBoxWidth", pixels): read at creation, written at close.
#include <QDialog>
#include <filesystem>
#include <memory>

#include "loads/ProfileLibrary.h"

class QListWidget;
class QSplitter;
class TProfileChart;

class TSelectProfileIniItemForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectProfileIniItemForm(QWidget *parent = nullptr);
    ~TSelectProfileIniItemForm() override;

    // Reads the library and preselects a section (the first when it is not there); the chart
    // draws a line or bars.
    void Open(const std::filesystem::path &library, const QString &section, bool line);

    // The chosen section and profile ("" when none).
    QString SelectedSection() const;
    QString SelectedKey() const;

    QListWidget *SectionList() const { return sections_; }
    QListWidget *KeyList() const { return keys_; }
    TProfileChart *Chart() const { return chart_; }

protected:
    void done(int result) override;

private:
    void sectionChanged();
    void keyChanged();

    QListWidget *sections_;
    QListWidget *keys_;
    TProfileChart *chart_;
    QSplitter *lists_; // sections | keys
    QSplitter *split_; // lists over chart
    std::unique_ptr<TProfileLibrary> library_;
    bool line_ = false;
};

// The program's one browser.
TSelectProfileIniItemForm &SelectProfileIniItemForm();
