#include "userdialogs.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QScreen>
#include <QSpacerItem>

namespace {

// Beside the title, a title bar holds the window's icon and up to three
// buttons (minimize, maximize, close), each with its spacing about twice as
// wide as the title font is high.
constexpr int kTitleBarButtons = 4;
constexpr int kButtonWidthInLines = 2;

} // namespace

int widthForTitle(const QString &title)
{
    // Window managers commonly draw the title in bold.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + kTitleBarButtons * kButtonWidthInLines * metrics.height();
}

namespace {

std::unique_ptr<QMessageBox> boxWithButtons(QWidget *owner, QMessageBox::Icon icon, const QString &title,
                                            const QString &text, QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton byDefault)
{
    auto box = std::make_unique<QMessageBox>(icon, title, text, buttons, owner);
    box->setDefaultButton(byDefault);
    // QMessageBox sizes itself to its text and allows only a little room for
    // the title, so a short text cut the title off. A row as wide as the
    // title needs, across the box's layout, keeps it from getting narrower.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout())) {
        const QMargins margins = grid->contentsMargins();
        const int width = widthForTitle(title) - margins.left() - margins.right();
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    return box;
}

} // namespace

std::unique_ptr<QMessageBox> messageBox(QWidget *owner, QMessageBox::Icon icon, const QString &title,
                                        const QString &text)
{
    return boxWithButtons(owner, icon, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

// Enter alone does not confirm: the question is asked because something may be amiss.
std::unique_ptr<QMessageBox> questionBox(QWidget *owner, const QString &title, const QString &text)
{
    return boxWithButtons(owner, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                          QMessageBox::No);
}

QSize fittedToScreen(const QWidget &owner, QSize wanted)
{
    const QScreen *screen = owner.screen();
    if (!screen)
        return wanted;
    const QWidget &window = *owner.window();
    const QSize frame = window.frameGeometry().size() - window.size();
    return wanted.boundedTo(screen->availableGeometry().size() - frame);
}

void ModalUserDialogs::showMessage(QWidget *owner, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    messageBox(owner, icon, title, text)->exec();
}

bool ModalUserDialogs::askYesNo(QWidget *owner, const QString &title, const QString &text)
{
    return questionBox(owner, title, text)->exec() == QMessageBox::Yes;
}

std::optional<QString> ModalUserDialogs::chooseFile(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
