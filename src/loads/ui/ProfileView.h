#pragma once
// The profile viewer: one daily profile drawn over hours 0..23, read-only, with a command that
// copies its 24 values to the clipboard.
#include <QDialog>

#include "engine/DailyProfile.h"

class TProfileChart;

class TProfileViewForm : public QDialog
{
    Q_OBJECT
  public:
    explicit TProfileViewForm(QWidget *parent = nullptr);

    // Fills the viewer: the values, the window caption and bars or line.
    void SetProfile(const TDailyProfile &profile, const QString &caption = QStringLiteral("Profile"),
                    bool line = false);
    const TDailyProfile &Profile() const { return profile_; }
    TProfileChart *Chart() const { return chart_; }
    // "&Copy": the 24 values with one decimal, joined by ",".
    void CopyToClipboard() const;

  private:
    TProfileChart *chart_;
    TDailyProfile profile_{};
};

// The program's one viewer.
TProfileViewForm &ProfileViewer();
// Shows a profile in the viewer, modally.
void ShowProfileViewer(QWidget *parent, const TDailyProfile &profile, const QString &caption = QStringLiteral("Profile"),
                       bool line = false);
