// The test Prompter: records every text shown and answers from a script.
#pragma once

#include "shell/prompter.h"

#include <QList>
#include <QPair>

#include <gtest/gtest.h>

class ScriptedPrompter : public Prompter {
public:
    ~ScriptedPrompter() override;

    // The next question must have this text; it is answered with `yes`.
    void expectQuestion(const QString& text, bool yes) { expectQuestion(text, yes ? Answer::Yes : Answer::No); }
    // Likewise; Cancel answers only a question that offers it.
    void expectQuestion(const QString& text, Answer answer) { questions_.append({text, answer}); }
    void answerInput(std::optional<QString> answer) { inputs_.append(answer); }
    void answerFile(std::optional<FileChoice> answer) { files_.append(answer); }
    void answerPassword(const QString& answer) { passwords_.append(answer); }

    QStringList messages;   // every message shown, in order
    QStringList prompts;    // every password prompt, in order
    QStringList waitTexts;  // every wait box shown, in order
    QStringList inputPresets;  // the text each input box was preset with, in order
    QStringList fileNames;  // the name each save dialog offered, in order
    int waitBoxesShown = 0; // shown and not yet hidden

    void message(const QString& text) override { messages.append(text); }
    bool question(const QString& text) override;
    // OK/Cancel questions are scripted with expectQuestion too.
    bool confirm(const QString& text) override { return question(text); }
    Answer questionWithCancel(const QString& text) override { return answer(text, true); }
    std::optional<QString> inputText(const QString& prompt, const QString& initial) override;
    std::optional<FileChoice> chooseSaveFile(const QStringList& filters, const QString& initialName) override;
    std::optional<QString> chooseOpenFile(const QStringList& filters) override;
    QString inputPassword(const QString& prompt) override;

protected:
    void showWaitBox(const QString& text) override {
        waitTexts.append(text);
        ++waitBoxesShown;
    }
    void hideWaitBox() override {
        EXPECT_GT(waitBoxesShown, 0) << "a wait box hidden that was not shown";
        --waitBoxesShown;
    }

private:
    Answer answer(const QString& text, bool cancelOffered);
    QList<QPair<QString, Answer>> questions_;
    QList<std::optional<QString>> inputs_;
    QList<std::optional<FileChoice>> files_;
    QStringList passwords_;
};
