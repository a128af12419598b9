/*
 * Records every message and question the window would show a person and answers questions and file
 * dialogs from queued lists, first in first out. The fixture hands these scripted dialogs to the
 * window and keeps a plain pointer so a test can script answers and read the records.
 */
#include "windowfixture.h"

#include <QApplication>
#include <QFileDialog>
#include <QTest>

void ScriptedDialogs::showMessage(QWidget *owner, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    messages.append({owner, icon, title, text});
}

bool ScriptedDialogs::askYesNo(QWidget *owner, const QString &title, const QString &text)
{
    questions.append({owner, QMessageBox::Question, title, text});
    return !questionAnswers.isEmpty() && questionAnswers.takeFirst();
}

std::optional<QString> ScriptedDialogs::chooseFile(QFileDialog &dialog)
{
    fileDialogsShown.append(dialog.objectName());
    return fileAnswers.isEmpty() ? std::nullopt : fileAnswers.takeFirst();
}

WindowFixture::WindowFixture()
{
    auto scripted = std::make_unique<ScriptedDialogs>();
    // The pointer is taken before the move and stays valid only while the window, its owner,
    // lives.
    dialogs = scripted.get();
    window = std::make_unique<USBConfiguration::USBConfigurationForm>(std::move(scripted));
}

bool WindowFixture::showActive() const
{
    window->show();
    QApplication::setActiveWindow(window.get());
    return QTest::qWaitForWindowActive(window.get());
}
