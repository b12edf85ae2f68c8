#pragma once
// The file commands of the main window: New, Open, Reopen (the recent-files list), Save,
// Save As, Send E-mail and Export to TextFile, with their shared steps: the not-saved
// question (CheckSaved), the file name and its panel, the saved mark. The saved mark is the
// session's: the undo history at its clean index.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "services/MruList.h"

class QMenu;
class TDocumentSession;
class TSolveCommands;
class TStatusPanels;
struct TDesktopServices;

class TFileCommands : public QObject {
    Q_OBJECT
public:
    // `commitPendingEdit` finishes the edit in progress before a command; `reopenMenu` is
    // filled with the recent files.
    TFileCommands(TDocumentSession &session, TDesktopServices &desktop, TStatusPanels &panels, TSolveCommands &solve,
                  QMenu &reopenMenu, std::function<void()> commitPendingEdit, QObject *parent = nullptr);

    void New();
    void Open();
    // The open steps for a named file (after the dialog, the Reopen list or the command line).
    bool OpenFile(const QString &name);
    void Reopen(const QString &name);
    bool Save();
    bool SaveAs();
    void SendEmail();
    void ExportText();

    // True when the command may go on (saved, or answered No, or saved now).
    bool CheckSaved();
    // The current file's name goes to the top of the Reopen list, the new one leaves it.
    void SetFileName(const QString &name);
    // Saved: the present state is the saved one; not saved: modified outside the history.
    void MarkSaved(bool saved);
    // The default room, no file name, modified, not solved, plant mode 1.
    void NewRoom();
    // The saved mark in panel 1 and the window's title (fileShown).
    void ShowFileName();

    QString FileName() const { return currentName_; }
    QStringList ReopenNames() const;
    // At close: the current file goes to the top of the list and the list is written.
    void StoreRecentFiles();

signals:
    // The file name (empty for a new room) and the saved mark were shown again.
    void fileShown(const QString &name, bool saved);
    // A new room or another file became current.
    void documentReplaced();

private:
    void rebuildReopenMenu();

    TDocumentSession &session_;
    TDesktopServices &desktop_;
    TStatusPanels &panels_;
    TSolveCommands &solve_;
    QMenu &reopenMenu_;
    std::function<void()> commitPendingEdit_;
    TMruList mru_;
    QString currentName_;
    QString lastFolder_;
};

// The CheckSaved question for a file name (empty: "File").
std::string NotSavedQuestion(const std::string &fileName);
// Tells the user what became of a mail: nothing when it went to the mail program, "Email
// cancelled by user..." on a cancel, and on a failure "Error trying to send email..." with the
// reason and how to send it by hand (the address and the file to attach).
struct TMailResult;
void ReportMailResult(const TMailResult &result, const QString &attachment, const QString &to);
