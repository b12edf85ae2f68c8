#pragma once
// The Help and Database commands of the main window: the help and tutorial pages of the
// program folder, "Velquire Direct" (the about box's details mailed to the maker), the home
// page, the about box with its splash setting, and the data files in the text editor.
#include <QObject>
#include <QString>

class TAboutBox;
class TDocumentSession;
struct TDesktopServices;

class THelpCommands : public QObject {
    Q_OBJECT
public:
    THelpCommands(TDocumentSession &session, TDesktopServices &desktop, TAboutBox &about, QObject *parent = nullptr);

    // The help and tutorial pages; when no program opens them the user is told which file
    // to open by hand.
    void Contents();
    void Tutorial();
    // The about box's details written to "Kelvorin.dat" of the user folder and mailed to the
    // maker; a failed mail names the address and the file to attach by hand.
    void Direct();
    void HomePage();
    // The about box, modally; its check box becomes the splash setting.
    void About();
    // Whether the about box is shown as a splash at start-up.
    bool Splash() const { return splash_; }

    // "&Building Materials" and "&Glass Type Editor": the data file in the text editor; a
    // changed glass file reaches the room's glass paths at once.
    void EditMaterials();
    void EditGlassTypes();

private:
    // Opens a page of the program folder; a missing page or a page no program opens is
    // told to the user with the file to open by hand.
    void openPage(const QString &file);
    QString programFile(const QString &relative) const;

    TDocumentSession &session_;
    TDesktopServices &desktop_;
    TAboutBox &about_;
    QString supportMail_, homePage_;
    bool splash_ = false;
};
