// The window and its file dialogs on a 1280 x 800 screen at large text
// (QT_FONT_DPI=192, set by CTest): the window with its title bar is higher
// than the screen, and a file dialog at its wanted size would be larger.

#include "windowfixture.h"

#include <QFileDialog>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

class SmallScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt scales by 2 at 192 dpi: 640 x 400 device-independent pixels.
        const QScreen *screen = QGuiApplication::primaryScreen();
        QCOMPARE(screen->availableGeometry().size() * screen->devicePixelRatio(), QSize(1280, 800));
        QCOMPARE(qgetenv("QT_FONT_DPI"), QByteArray("192"));
    }

    void windowStartsAtTheTopLeft()
    {
        WindowFixture fixture;
        QVERIFY(fixture.showActive());
        const QRect available = fixture.window->screen()->availableGeometry();
        // Its size rules stay: the window is as large as at any screen.
        QVERIFY(fixture.window->height() + 2 * fixture.window->fontMetrics().height() > available.height());
        QCOMPARE(fixture.window->frameGeometry().topLeft(), available.topLeft());
    }

    void fileDialogsFitTheScreen_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("bodypack save") << 0 << u"bSaveButton"_s << u"bSaveFileDialog"_s;
        QTest::newRow("bodypack open") << 0 << u"bLoadButton"_s << u"bOpenFileDialog"_s;
        QTest::newRow("aircraft pack save") << 1 << u"bSaveButton"_s << u"aSaveFileDialog"_s;
        QTest::newRow("aircraft pack open") << 1 << u"bLoadButton"_s << u"aOpenFileDialog"_s;
    }

    void fileDialogsFitTheScreen()
    {
        QFETCH(int, tab);
        QFETCH(QString, button);
        QFETCH(QString, dialog);
        WindowFixture fixture;
        QVERIFY(fixture.showActive());
        fixture.control<QTabWidget>("TabControl")->setCurrentIndex(tab);
        fixture.control<QPushButton>(qPrintable(button))->click();
        auto *fileDialog = fixture.control<QFileDialog>(qPrintable(dialog));
        fileDialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(fileDialog));
        const QRect available = fileDialog->screen()->availableGeometry();
        const QSize framed = fileDialog->frameGeometry().size();
        QVERIFY2(framed.width() <= available.width() && framed.height() <= available.height(),
                 qPrintable(u"%1 x %2"_s.arg(framed.width()).arg(framed.height())));
        fileDialog->reject();
    }
};

QTEST_MAIN(SmallScreenTest)
#include "tst_smallscreen.moc"
