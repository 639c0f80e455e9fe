/*
 * Answers each prompt from queues filled beforehand by the header's expect and answer calls, in
 * the order the code under test asks. A prompt whose queue is empty adds a non-fatal failure and
 * returns a refusal (No, Cancel, nullopt or empty text), so the test runs on. Questions left
 * unasked fail the test when the prompter is destroyed. Save and open dialogs take from one shared
 * file queue.
 */
#include "support/scriptedprompter.h"

#include <gtest/gtest.h>

ScriptedPrompter::~ScriptedPrompter() {
    EXPECT_TRUE(questions_.isEmpty()) << "expected question not asked: " << questions_.value(0).first.toStdString();
}

bool ScriptedPrompter::question(const QString& text) { return answer(text, false) == Answer::Yes; }

Prompter::Answer ScriptedPrompter::answer(const QString& text, bool cancelOffered) {
    if (questions_.isEmpty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        // With no scripted entry, the refusal matches the question's kind: Cancel where it was
        // offered, else No.
        return cancelOffered ? Answer::Cancel : Answer::No;
    }
    const auto [expected, answer] = questions_.takeFirst();
    EXPECT_EQ(expected.toStdString(), text.toStdString());
    // A scripted Cancel on a Yes/No question is flagged here but still returned as scripted.
    EXPECT_TRUE(cancelOffered || answer != Answer::Cancel) << "a Yes/No question has no Cancel: " << text.toStdString();
    return answer;
}

std::optional<QString> ScriptedPrompter::inputText(const QString& prompt, const QString& initial) {
    inputPresets.append(initial);
    if (inputs_.isEmpty()) {
        ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
        return std::nullopt;
    }
    return inputs_.takeFirst();
}

std::optional<Prompter::FileChoice> ScriptedPrompter::chooseSaveFile(const QStringList&, const QString& initialName) {
    fileNames.append(initialName);
    if (files_.isEmpty()) {
        ADD_FAILURE() << "unexpected save dialog";
        return std::nullopt;
    }
    return files_.takeFirst();
}

std::optional<QString> ScriptedPrompter::chooseOpenFile(const QStringList&) {
    if (files_.isEmpty()) {
        ADD_FAILURE() << "unexpected open dialog";
        return std::nullopt;
    }
    const auto choice = files_.takeFirst();
    // A scripted nullopt stands for a cancelled open dialog; otherwise only the choice's path is
    // handed back.
    return choice ? std::optional<QString>(choice->path) : std::nullopt;
}

QString ScriptedPrompter::inputPassword(const QString& prompt) {
    prompts.append(prompt);
    if (passwords_.isEmpty()) {
        ADD_FAILURE() << "unexpected password prompt: " << prompt.toStdString();
        return {};
    }
    return passwords_.takeFirst();
}
