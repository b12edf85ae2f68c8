#pragma once
// The desktop services the windows use: file prompts, mail, web pages and documents, the
// data-file editor and the event loop during a long solve. The program fills them with the
// platform's ways (DefaultDesktopServices); tests replace them.
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

struct TDesktopServices {
    // Asks for a file name: save dialog when `save`; an empty result is a cancel.
    std::function<QString(bool save, const QString &start)> PromptFileName;
    // Hands a mail to the user's mail program: 0 sent to the mail program, 1 failed,
    // 2 cancelled by the user.
    std::function<int(const QString &to, const QString &subject, const QString &body, const QString &attachment)>
        SendMail;
    // Opens a document or web address with the system's default program.
    std::function<void(const QUrl &url)> OpenUrl;
    // Lets the window handle pending input during a long solve.
    std::function<void()> ProcessPendingInput;
    // Opens a data file in the program's text editor; true when it was saved.
    std::function<bool(const QString &path)> EditDataFile;
};

// The platform's services, with dialogs over `owner`.
TDesktopServices DefaultDesktopServices(QWidget *owner);
