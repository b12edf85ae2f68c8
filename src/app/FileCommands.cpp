#include "FileCommands.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <filesystem>
#include <optional>

#include "DesktopServices.h"
#include "SolveCommands.h"
#include "StatusPanels.h"
#include "loads/ui/DocumentSession.h"
#include "services/DataFolders.h"
#include "services/IniFile.h"
#include "services/Messages.h"
#include "services/Settings.h"

std::string NotSavedQuestion(const std::string &fileName)
{
    const std::string name =
        fileName.empty() ? std::string("File") : std::filesystem::path(fileName).filename().string();
    return name + " not saved.\nSave now?";
}

namespace {

// How a save may treat its target: a read-only file is replaced only when the user agrees
// (nothing when the user says No); anything else the save itself accepts or refuses.
std::optional<TReadOnlyFiles> askReplaceReadOnly(const std::filesystem::path &path)
{
    const TSaveTarget target = InspectSaveTarget(path);
    if (target.Kind != TSaveTargetKind::ReadOnly)
        return TReadOnlyFiles::Refuse;
    if (AskUser(target.Reason + ".\nReplace it?", TQuestion::YesNo, TAnswer::No) != TAnswer::Yes)
        return std::nullopt;
    return TReadOnlyFiles::Replace;
}

} // namespace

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
    const std::filesystem::path file(currentName_.toStdString());
    const std::optional<TReadOnlyFiles> readOnly = askReplaceReadOnly(file);
    if (!readOnly)
        return false; // the user keeps the read-only file; the room stays unsaved
    const TSaveResult r = session_.Document().Save(file, *readOnly);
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
    const std::filesystem::path file(name.toStdString());
    const std::optional<TReadOnlyFiles> readOnly = askReplaceReadOnly(file);
    if (!readOnly)
        return false;
    TRoomDocument &doc = session_.Document();
    const TSaveResult r = doc.Save(file, *readOnly);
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
    // The document refuses to export over the room's own file (a room named "*.ini") with
    // its message; a read-only text file is replaced only when the user agrees.
    TRoomDocument &doc = session_.Document();
    const std::filesystem::path name = doc.ExportFileName(UserFolder());
    std::optional<TReadOnlyFiles> readOnly = TReadOnlyFiles::Refuse;
    if (!doc.IsOwnFile(name))
        readOnly = askReplaceReadOnly(name);
    if (!readOnly)
        return;
    doc.ExportText(UserFolder(), *readOnly); // shows where the text went, or the error
}
