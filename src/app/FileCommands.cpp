#include "FileCommands.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <filesystem>

#include "DesktopServices.h"
#include "SolveCommands.h"
#include "StatusPanels.h"
#include "loads/ui/DocumentSession.h"
#include "services/DataFolders.h"
#include "services/Messages.h"
#include "services/Settings.h"

std::string NotSavedQuestion(const std::string &fileName)
{
    const std::string name =
        fileName.empty() ? std::string("File") : std::filesystem::path(fileName).filename().string();
    return name + " not saved.\nSave now?";
}

TFileCommands::TFileCommands(TDocumentSession &session, TDesktopServices &desktop, TStatusPanels &panels,
                             TSolveCommands &solve, QMenu &reopenMenu, std::function<void()> commitPendingEdit,
                             QObject *parent)
    : QObject(parent), session_(session), desktop_(desktop), panels_(panels), solve_(solve), reopenMenu_(reopenMenu),
      commitPendingEdit_(std::move(commitPendingEdit)), lastFolder_(QString::fromStdString(UserFolder()))
{
    mru_.Load(TSettingsStore::Program());
    rebuildReopenMenu();
}

// ---- shared steps ------------------------------------------------------------------------

bool TFileCommands::CheckSaved()
{
    if (session_.IsSaved())
        return true;
    switch (AskUser(NotSavedQuestion(currentName_.toStdString()), TQuestion::YesNoCancel, TAnswer::Cancel)) {
    case TAnswer::No:
        return true;
    case TAnswer::Yes:
        return Save();
    default:
        return false;
    }
}

void TFileCommands::SetFileName(const QString &name)
{
    if (!currentName_.isEmpty())
        mru_.Add(currentName_.toStdString());
    mru_.Remove(name.toStdString());
    currentName_ = name;
    session_.Document().SetFileName(name.toStdString());
    rebuildReopenMenu();
    ShowFileName();
}

void TFileCommands::ShowFileName()
{
    panels_.ShowFileName(currentName_, session_.IsSaved());
}

void TFileCommands::MarkSaved(bool saved)
{
    if (saved)
        session_.MarkClean();
    else
        session_.MarkModified();
    ShowFileName();
    if (!saved)
        solve_.SetSolvedStatus(false);
}

void TFileCommands::NewRoom()
{
    if (session_.IsBusy())
        return;
    session_.NewDocument();
    SetFileName(QString());
    MarkSaved(false);
    solve_.SetSolvedStatus(false);
    solve_.SetPlantMode(1);
    emit documentReplaced();
}

QStringList TFileCommands::ReopenNames() const
{
    QStringList names;
    for (const std::string &n : mru_.VisibleEntries())
        names << QString::fromStdString(n);
    return names;
}

void TFileCommands::rebuildReopenMenu()
{
    reopenMenu_.clear();
    for (const QString &name : ReopenNames()) {
        QAction *a = reopenMenu_.addAction(name);
        connect(a, &QAction::triggered, this, [this, name] { Reopen(name); });
    }
    reopenMenu_.setEnabled(!reopenMenu_.isEmpty());
}

void TFileCommands::StoreRecentFiles()
{
    mru_.Add(currentName_.toStdString());
    mru_.Save(TSettingsStore::Program());
}

// ---- commands ------------------------------------------------------------------------------

void TFileCommands::New()
{
    commitPendingEdit_();
    if (!CheckSaved())
        return;
    NewRoom();
}

void TFileCommands::Open()
{
    commitPendingEdit_();
    if (!CheckSaved())
        return;
    const QString name = desktop_.PromptFileName(false, currentName_.isEmpty() ? lastFolder_ : currentName_);
    if (name.isEmpty())
        return;
    lastFolder_ = QFileInfo(name).absolutePath();
    OpenFile(name);
}

bool TFileCommands::OpenFile(const QString &name)
{
    // Nothing replaces the room under a running solve.
    if (session_.IsBusy())
        return false;
    solve_.SetPlantMode(1);
    const TOpenResult r = session_.Open(std::filesystem::path(name.toStdString()));
    if (!r.ok()) {
        // The document has shown the message.
        NewRoom();
        return false;
    }
    SetFileName(name);
    MarkSaved(true);
    if (r.Solved)
        solve_.SetSolvedStatus(true, QString::fromStdString(session_.Document().Results().LoadText));
    else
        solve_.SetSolvedStatus(false, QString::fromStdString(r.StatusText));
    emit documentReplaced();
    return true;
}

void TFileCommands::Reopen(const QString &name)
{
    commitPendingEdit_();
    if (!CheckSaved())
        return;
    OpenFile(name);
}

bool TFileCommands::Save()
{
    commitPendingEdit_();
    if (currentName_.isEmpty())
        return SaveAs();
    const TSaveResult r = session_.Document().Save(std::filesystem::path(currentName_.toStdString()));
    if (!r.Ok) {
        MarkSaved(false); // the document has shown "Error saving file"
        return false;
    }
    SetFileName(currentName_);
    MarkSaved(true);
    return true;
}

bool TFileCommands::SaveAs()
{
    commitPendingEdit_();
    const QString name = desktop_.PromptFileName(true, currentName_.isEmpty() ? lastFolder_ : currentName_);
    if (name.isEmpty())
        return false;
    TRoomDocument &doc = session_.Document();
    const TSaveResult r = doc.Save(std::filesystem::path(name.toStdString()));
    doc.SetFileName(currentName_.toStdString());
    if (!r.Ok) {
        MarkSaved(false);
        return false;
    }
    lastFolder_ = QFileInfo(name).absolutePath();
    SetFileName(name);
    MarkSaved(true);
    return true;
}

void TFileCommands::SendEmail()
{
    commitPendingEdit_();
    if (!session_.IsSaved()) {
        if (AskUser("File not saved.  Save now?", TQuestion::YesNo, TAnswer::No) != TAnswer::Yes) {
            ShowMessage("Email cancelled by user...");
            return;
        }
        if (!Save())
            return;
    }
    if (!session_.Document().IsSolved()) {
        ShowMessage("You must solve first before sending email...");
        return;
    }
    const int rc = desktop_.SendMail(QString(), QStringLiteral("Kelvorin Results"),
                                     QStringLiteral("Please find Kelvorin datafile attached..."), currentName_);
    if (rc == 1)
        ShowError("Error trying to send email...");
    else if (rc == 2)
        ShowMessage("Email cancelled by user...");
}

void TFileCommands::ExportText()
{
    commitPendingEdit_();
    session_.Document().ExportText(UserFolder()); // shows where the text went, or the error
}
