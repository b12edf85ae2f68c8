#pragma once
// The desktop services the windows use: file prompts, mail, web pages and documents, the
// data-file editor and the event loop during a long solve. The program fills them with the
// platform's ways (DefaultDesktopServices); tests replace them.
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// The kinds of file the program asks names for: the file dialog's filter and default suffix.
enum class TFileKind {
    RoomData,   // "Kelvorin data file (*.kvd)"
    TextExport, // "Text export (*.ini)"
};

// What became of a mail handed to the mail program.
struct TMailResult {
    enum Code { Sent = 0, Failed = 1, Cancelled = 2 };
    int Status = Sent;
    // Why a mail failed, in words a user can act on ("xdg-email could not be started").
    QString Reason;
    // A bare status (0 sent, 1 failed, 2 cancelled by the user) converts, so a hook may
    // answer with the number alone.
    TMailResult(int status = Sent, QString reason = {}) : Status(status), Reason(std::move(reason)) {}
};

struct TDesktopServices {
    // Asks for a file name of a kind: save dialog when `save`; an empty result is a cancel.
    std::function<QString(TFileKind kind, bool save, const QString &start)> PromptFileName;
    // Hands a mail to the user's mail program.
    std::function<TMailResult(const QString &to, const QString &subject, const QString &body,
                              const QString &attachment)>
        SendMail;
    // Opens a document or web address with the system's default program; false when no
    // program took it.
    std::function<bool(const QUrl &url)> OpenUrl;
    // Lets the window handle pending input during a long solve.
    std::function<void()> ProcessPendingInput;
    // Opens a data file in the program's text editor; true when it was saved.
    std::function<bool(const QString &path)> EditDataFile;
};

// The platform's services, with dialogs over `owner`.
TDesktopServices DefaultDesktopServices(QWidget *owner);
