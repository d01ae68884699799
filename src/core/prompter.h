#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvo {

enum class MessageButtons { Ok, YesNo, YesNoCancel, OkCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };
enum class MessageKind { Information, Warning, Error, Question };

// Everything that asks or tells a person something. The windows give the real one
// (message boxes captioned "Quorvo", input boxes, transient notification windows);
// tests give scripted answers.
class Prompter
{
public:
    virtual ~Prompter() = default;

    // A modal message box captioned "Quorvo" (the caption is never translated). buttonTexts,
    // when given, name the buttons in the order Yes, No (or Ok, Cancel) by what they do.
    virtual MessageAnswer messageBox(const QString &text, MessageButtons buttons,
                                     MessageKind kind, const QStringList &buttonTexts = {}) = 0;
    // An input box captioned "Quorvo"; nullopt when the user cancels.
    virtual std::optional<QString> inputBox(const QString &prompt, const QString &initial) = 0;
    // A small transient notification window captioned "Quorvo".
    virtual void notify(const QString &text) = 0;
    // A save-file dialog offering proposedName; defaultExtension (without its dot, may be
    // empty) is added to a chosen name that has none. fileTypes, when given, are offered with
    // the first one chosen, and *chosenType gets the index of the one the user took. It never
    // asks about an existing file: the caller does. nullopt when the user cancels.
    virtual std::optional<QString> saveFileName(const QString &proposedName,
                                                const QString &defaultExtension,
                                                const QStringList &fileTypes = {},
                                                int *chosenType = nullptr) = 0;
    // A folder picker; nullopt when the user cancels.
    virtual std::optional<QString> folderName() = 0;
};

} // namespace quorvo
