// The Report Preview window driven by its actions, and the main window's report entries.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QPrinter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

#include "Main.h"
#include "WidgetTestApp.h"
#include "document/RoomDocument.h"
#include "reports/GifFile.h"
#include "reports/RoomReport.h"
#include "reports/ui/PreviewForm.h"
#include "services/Messages.h"
#include "services/Settings.h"

namespace {

struct PreviewFormTest : ::testing::Test {
    bool app_ = (TestApp(), true);
    TCapturingSink sink;
    QTemporaryDir dir;
    TRoomDocument doc;
    TPreviewForm preview;
    QStringList prompts; // the start names the save dialog was given
    QStringList answers; // what the save dialog answers, in turn
    QList<QStringList> mails;
    int mailResult = 0;

    PreviewFormTest()
    {
        doc.Start(TSettingsStore::Program(), KV_COMMON_DATA_DIR "/", KV_PROGRAM_DATA_DIR "/");
        EXPECT_TRUE(doc.Open(KV_SOURCE_DIR "/tests/fixtures/reports/corner-office-solved.kvd").ok());
        preview.PromptSaveName = [this](const QString &, const QString &start) {
            prompts << start;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        };
        preview.SendMail = [this](const QString &subject, const QString &body, const QStringList &files) {
            mails << (QStringList{subject, body} + files);
            return mailResult;
        };
        preview.PrintDialog = [](QPrinter &) { return true; };
        preview.PictureFolder = dir.path();
        preview.Settings() = TReportSettings{}; // whatever an earlier test stored
    }
    void trigger(const char *action) { preview.Action(QString::fromLatin1(action))->trigger(); }
};

TEST_F(PreviewFormTest, ShowsThePagesAndStepsThroughThem)
{
    ASSERT_TRUE(RunRoomReport(preview, doc, TRoomReportKind::Detailed));
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Report Preview"));
    const int pages = preview.PageCount();
    ASSERT_GE(pages, 2);
    EXPECT_EQ(preview.CurrentPage(), 0);
    EXPECT_FALSE(preview.Action("ActionPrevPage")->isEnabled());
    trigger("ActionNextPage");
    EXPECT_EQ(preview.CurrentPage(), 1);
    EXPECT_TRUE(preview.Action("ActionPrevPage")->isEnabled());
    for (int i = 0; i < pages + 2; ++i)
        trigger("ActionNextPage");
    EXPECT_EQ(preview.CurrentPage(), pages - 1);
    EXPECT_FALSE(preview.Action("ActionNextPage")->isEnabled());
    trigger("ActionPrevPage");
    EXPECT_EQ(preview.CurrentPage(), pages - 2);
    EXPECT_TRUE(preview.StatusText().contains(QStringLiteral("Print to ")));
    trigger("ActionFullPage");
    EXPECT_EQ(preview.Settings().Zoom, 1);
    trigger("Action100");
    EXPECT_EQ(preview.Settings().Zoom, 0);
}

TEST_F(PreviewFormTest, UnsolvedRoomIsRefused)
{
    doc.MarkSaved(false); // an edit: not solved any more
    EXPECT_FALSE(RunRoomReport(preview, doc, TRoomReportKind::Executive));
    EXPECT_EQ(sink.texts(), std::vector<std::string>{MustBeSolvedMessage});
    EXPECT_EQ(preview.PageCount(), 0);
}

TEST_F(PreviewFormTest, GifRefusesTheLogoNameAndAsksAgain)
{
    ASSERT_TRUE(RunRoomReport(preview, doc, TRoomReportKind::Detailed));
    const QString out = dir.filePath("Report.gif");
    answers = {dir.filePath("ReportLogo.gif"), out};
    trigger("ActionGif");
    ASSERT_EQ(prompts.size(), 2);
    EXPECT_EQ(prompts[0], dir.filePath("Report.gif")); // the default name, in the program's folder
    EXPECT_EQ(sink.texts(), std::vector<std::string>{"Sorry, ReportLogo.gif is a reserved filename"});
    EXPECT_FALSE(QFile::exists(dir.filePath("ReportLogo.gif")));
    const TRgbPicture gif = ReadGif(out.toStdString());
    EXPECT_EQ(gif.Height, preview.PageCount() * preview.Pages().first().height());
}

TEST_F(PreviewFormTest, MailAttachesEveryPageAsAGif)
{
    ASSERT_TRUE(RunRoomReport(preview, doc, TRoomReportKind::Detailed));
    trigger("ActionEmail");
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0][0], QStringLiteral("Report..."));
    EXPECT_EQ(mails[0][1], QStringLiteral("Please find our report attached."));
    ASSERT_EQ(mails[0].size(), 2 + preview.PageCount());
    for (int i = 0; i < preview.PageCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(mails[0][2 + i].endsWith(QStringLiteral("page%1.gif").arg(i)));
        EXPECT_EQ(ReadGif(mails[0][2 + i].toStdString()).Height, preview.Pages()[i].height());
    }
    EXPECT_TRUE(sink.messages.empty());
    const std::pair<int, const char *> failures[] = {{1, MailErrorMessage}, {2, MailCancelledMessage}};
    for (const auto &[result, text] : failures) {
        mailResult = result;
        sink.messages.clear();
        trigger("ActionEmail");
        EXPECT_EQ(sink.texts(), std::vector<std::string>{text});
    }
}

TEST_F(PreviewFormTest, PrintsToAPdfPrinterAndSavesAPdf)
{
    ASSERT_TRUE(RunRoomReport(preview, doc, TRoomReportKind::Executive));
    const QString printed = dir.filePath("printed.pdf");
    preview.Printer().setOutputFormat(QPrinter::PdfFormat);
    preview.Printer().setOutputFileName(printed);
    trigger("ActionPrint");
    EXPECT_TRUE(sink.messages.empty());
    QFile file(printed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));

    answers = {dir.filePath("saved")};
    trigger("ActionPdf");
    EXPECT_TRUE(QFile::exists(dir.filePath("saved.pdf")));
}

TEST_F(PreviewFormTest, MarginsAndFontRebuildThePagesAndAreStored)
{
    ASSERT_TRUE(RunRoomReport(preview, doc, TRoomReportKind::Detailed));
    const int pages = preview.PageCount();
    preview.MoveLine(3, 8.0); // a bottom margin of 8 cm leaves less room on each page
    EXPECT_DOUBLE_EQ(preview.Settings().Layout.Bottom, 8.0);
    EXPECT_GT(preview.PageCount(), pages);
    preview.PickFont = [](const TReportFont &f) {
        TReportFont bigger = f;
        bigger.Size = 12;
        return std::optional<TReportFont>(bigger);
    };
    trigger("ActionFont");
    EXPECT_EQ(preview.Settings().Font.Size, 12);
    trigger("ActionResetMargins");
    EXPECT_EQ(preview.Settings().Layout, TReportLayout{});
    preview.MoveLine(4, 6.5);
    preview.StoreSettings();
    TReportSettings stored;
    stored.Load(TSettingsStore::Program());
    EXPECT_DOUBLE_EQ(stored.Layout.Tabs[0], 6.5);
    EXPECT_EQ(stored.Font.Size, 12);
}

TEST_F(PreviewFormTest, MarginLinesAreDraggedWithTheMouse)
{
    ASSERT_TRUE(RunRoomReport(preview, doc, TRoomReportKind::Executive));
    trigger("Action100");
    trigger("ActionMargins");
    auto *view = preview.findChild<QWidget *>(QStringLiteral("PageView"));
    ASSERT_NE(view, nullptr);
    const QImage &page = preview.Pages().first();
    const double cm = page.dotsPerMeterX() / 100.0;
    const int origin = std::max(0, (view->width() - page.width()) / 2);
    const int top = std::max(0, (view->height() - page.height()) / 2) + 200;
    // the left margin, 2.5 cm from the page's left edge, dragged to 4 cm
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(origin + int(std::lround(2.5 * cm)), top));
    QTest::mouseMove(view, QPoint(origin + int(std::lround(4.0 * cm)), top));
    EXPECT_EQ(preview.statusBar()->currentMessage(), QStringLiteral("4.0"));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(origin + int(std::lround(4.0 * cm)), top));
    EXPECT_DOUBLE_EQ(preview.Settings().Layout.Left, 4.0);
    EXPECT_EQ(preview.PageCount(), 1);
    // off: the lines stay where they are
    trigger("ActionMargins");
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(origin + int(std::lround(4.0 * cm)), top));
    QTest::mouseMove(view, QPoint(origin + int(std::lround(6.0 * cm)), top));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(origin + int(std::lround(6.0 * cm)), top));
    EXPECT_DOUBLE_EQ(preview.Settings().Layout.Left, 4.0);
}

TEST(MainWindowReports, MenuToolButtonAndSolvedCheck)
{
    TestApp();
    TCapturingSink sink;
    TMainForm form;
    QMenu *menu = nullptr;
    for (QAction *a : form.menuBar()->actions())
        if (a->text() == QStringLiteral("&Report"))
            menu = a->menu();
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            items << a->text();
    EXPECT_EQ(items, (QStringList{"Detailed &Report", "&Executive Summary", "&Printer Setup"}));
    auto *bar = form.findChild<QToolBar *>(QStringLiteral("MainToolBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->actions().contains(form.Action("ActionReportSummary")));
    EXPECT_EQ(form.Action("ActionReportSummary")->iconText(), QStringLiteral("&Report"));

    form.Action("ActionReportDetailed")->trigger();
    EXPECT_EQ(sink.texts(), std::vector<std::string>{MustBeSolvedMessage});
    form.Solves().Run(int(TPlantCommand::IdealCooling));
    ASSERT_TRUE(form.Document().IsSolved());
    form.Action("ActionReportSummary")->trigger();
    TPreviewForm &preview = ReportPreview(&form);
    EXPECT_TRUE(preview.isVisible());
    EXPECT_EQ(preview.PageCount(), 1);
    preview.close();
    form.Document().MarkSaved(true);
}

} // namespace
