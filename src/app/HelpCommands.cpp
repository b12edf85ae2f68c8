#include "HelpCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <filesystem>

#include "AboutBox.h"
#include "DesktopServices.h"
#include "FileCommands.h"
#include "document/RoomDocument.h"
#include "engine/Room.h"
#include "loads/ui/DocumentSession.h"
#include "services/DataFolders.h"
#include "services/IniFile.h"
#include "services/Messages.h"
#include "units/ui/Setting.h"

namespace {
const TSetting<bool> SplashScreen{"Settings", "SplashScreen", false};
const TSetting<std::string> SupportMail{"Settings", "SupportMail", "support@velquire.com"};
const TSetting<std::string> HomePageAddress{"Settings", "HomePage", "https://www.velquire.com/kelvorin"};
} // namespace

THelpCommands::THelpCommands(TDocumentSession &session, TDesktopServices &desktop, TAboutBox &about, QObject *parent)
    : QObject(parent), session_(session), desktop_(desktop), about_(about),
      supportMail_(QString::fromStdString(SupportMail.Read())),
      homePage_(QString::fromStdString(HomePageAddress.Read())), splash_(SplashScreen.Read())
{
    about_.SetSupport(supportMail_, homePage_);
}

QString THelpCommands::programFile(const QString &relative) const
{
    return QDir(QString::fromStdString(ProgramFolder())).filePath(relative);
}

void THelpCommands::Contents()
{
    openPage(programFile(QStringLiteral("Help/Kelvorin.htm")));
}

void THelpCommands::Tutorial()
{
    openPage(programFile(QStringLiteral("Manual/Manual.htm")));
}

void THelpCommands::openPage(const QString &file)
{
    if (desktop_.OpenUrl(QUrl::fromLocalFile(file)))
        return;
    if (!QFileInfo::exists(file))
        ShowWarning(QStringLiteral("The help page is missing:\n%1\n\nThe program's installation is "
                                   "incomplete; install it again to get the help pages back.")
                        .arg(file)
                        .toStdString());
    else
        ShowWarning(QStringLiteral("No web browser or help viewer could be started for the page\n%1\n\n"
                                   "Open that file by hand in a web browser.")
                        .arg(file)
                        .toStdString());
}

void THelpCommands::HomePage()
{
    if (!desktop_.OpenUrl(QUrl(homePage_)))
        ShowWarning(QStringLiteral("No web browser could be started for the address\n%1\n\n"
                                   "Open that address by hand in a web browser.")
                        .arg(homePage_)
                        .toStdString());
}

void THelpCommands::Direct()
{
    std::string text;
    for (const QString &line : about_.DetailLines())
        text += line.toStdString() + "\n";
    const std::filesystem::path file = UserCopyPath("Kelvorin.dat");
    if (const std::string error = WriteFileAtomically(file, text); !error.empty()) {
        ShowWarning(SaveErrorText(file, error));
        return;
    }
    const QString attachment = QString::fromStdString(file.string());
    const TMailResult r =
        desktop_.SendMail(supportMail_, QStringLiteral("Kelvorin Enquiry"),
                          QStringLiteral("Please supply details of the Kelvorin program..."), attachment);
    ReportMailResult(r, attachment, supportMail_);
}

void THelpCommands::About()
{
    splash_ = about_.ExecuteAbout(splash_);
    SplashScreen.Write(splash_);
}

void THelpCommands::EditMaterials()
{
    desktop_.EditDataFile(QString::fromStdString(SharedDataFolder()) + QStringLiteral("materials.dat"));
}

void THelpCommands::EditGlassTypes()
{
    TRoomDocument &doc = session_.Document();
    if (desktop_.EditDataFile(QString::fromStdString(SharedDataFolder()) + QStringLiteral("glass.dat")) &&
        doc.HasRoom()) {
        // The glass data reach the room's paths: derived values, not an edit of the room.
        doc.Room().RefreshFromDatabases();
        session_.Notify(TDocChange::Network);
    }
}
