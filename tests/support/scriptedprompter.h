#pragma once

#include "core/clock.h"
#include "core/prompter.h"

#include <QStringList>
#include <deque>
#include <functional>

namespace quorvo::test {

// Stands where a person would sit: answers message and input boxes from a script and
// records what was shown.
class ScriptedPrompter final : public Prompter
{
public:
    std::deque<MessageAnswer> answers;         // next answers to message boxes
    std::deque<std::optional<QString>> inputs; // next answers to input boxes
    QStringList messages;                      // texts of the message boxes shown
    QStringList notifications;                 // texts of the notifications shown
    std::deque<std::optional<QString>> files;  // next answers to save and folder dialogs
    QStringList saveProposals;                 // "name|extension" of each save dialog
    QStringList offeredFileTypes;              // the file types of the last save dialog
    int nextFileType = 0;                      // the file type the person picks
    int folderQuestions = 0;
    QStringList buttonTexts; // the button names of the last message box, when it had any
    // Runs while a message or input box is open, as the program's events do meanwhile.
    std::function<void()> whileAsking;

    MessageAnswer messageBox(const QString &text, MessageButtons buttons, MessageKind,
                             const QStringList &buttonTexts = {}) override
    {
        messages.append(text);
        this->buttonTexts = buttonTexts;
        if (whileAsking)
            whileAsking();
        if (!answers.empty()) {
            const MessageAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
    }
    std::optional<QString> inputBox(const QString &, const QString &) override
    {
        if (whileAsking)
            whileAsking();
        return takeFront(inputs);
    }
    void notify(const QString &text) override { notifications.append(text); }
    std::optional<QString> saveFileName(const QString &name, const QString &extension,
                                        const QStringList &fileTypes = {},
                                        int *chosenType = nullptr) override
    {
        saveProposals.append(name + "|" + extension);
        offeredFileTypes = fileTypes;
        if (chosenType)
            *chosenType = nextFileType;
        return nextFile();
    }
    std::optional<QString> folderName() override
    {
        ++folderQuestions;
        return nextFile();
    }

private:
    std::optional<QString> nextFile() { return takeFront(files); }

    // The value is taken out before the optional is rebuilt: copying a possibly empty
    // optional<QString> whole makes GCC 12 at -O3 warn about uninitialised members.
    static std::optional<QString> takeFront(std::deque<std::optional<QString>> &queue)
    {
        if (queue.empty())
            return std::nullopt;
        const bool given = queue.front().has_value();
        QString value = given ? std::move(*queue.front()) : QString();
        queue.pop_front();
        if (!given)
            return std::nullopt;
        return value;
    }
};

// A clock whose "now" the test sets.
class FixedClock final : public Clock
{
public:
    QDateTime value = QDateTime(QDate(2026, 6, 15), QTime(12, 0));
    QDateTime now() const override { return value; }
};

} // namespace quorvo::test
