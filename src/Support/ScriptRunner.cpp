#include "Support/ScriptRunner.hpp"

#include "Base/TaskRunner.hpp"
#include "Base/Text.hpp"
#include "Base/Uuid.hpp"
#include "Commands/Feedback.hpp"
#include "Platform/Platform.hpp"
#include "Support/ScriptFailureLog.hpp"

#include <fmt/format.h>

namespace velto::ScriptRunner {

namespace {

constexpr const char* ellipsis = "\xE2\x80\xA6";       // …
constexpr const char* leftQuotation = "\xE2\x80\x9C";  // “
constexpr const char* rightQuotation = "\xE2\x80\x9D"; // ”

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string streamText(const std::string& bytes, bool cutToTail) {
    std::string_view kept = bytes;
    if (cutToTail) {
        // The cut may have fallen inside a character: its remaining bytes are no character of the output.
        while (!kept.empty() && isContinuationByte(kept.front())) {
            kept.remove_prefix(1);
        }
    }
    return Text::trimWhitespaceAndNewlines(Text::decodeUtf8Lossy(kept));
}

void callIfSet(const std::function<void()>& completion) {
    if (completion) {
        completion();
    }
}

void deliver(const std::string& title, const std::string& body, std::function<void()> completion) {
    UserNotification notification;
    // A fresh identifier each time, so that no notification replaces another.
    notification.identifier = Uuid::random();
    notification.title = title;
    notification.body = body;
    platform().userNotifications().post(
        notification,
        [completion = std::move(completion)](const std::optional<std::string>&) { callIfSet(completion); });
}

} // namespace

std::string confirmationTitle(const ScriptCommand& command) {
    return "Run " + command.name + "?";
}

std::string confirmationMessage(const ScriptCommand& command, const std::optional<std::string>& argument) {
    std::string message = "This runs " + command.fileName();
    if (argument) {
        message += std::string(" with ") + leftQuotation + *argument + rightQuotation;
    }
    return message + ".";
}

ProcessRequest request(const ScriptCommand& command, const std::optional<std::string>& argument) {
    ProcessRequest request;
    request.executable = command.url;
    if (argument) {
        request.arguments = {*argument};
    }
    request.workingDirectory = platform().fileSystem().homeDirectory();
    request.stdinFromNullDevice = true;
    request.captureStandardError = true;
    request.outputLimit = outputTailLimit;
    return request;
}

Outcome outcome(const ProcessResult& result, std::size_t outputLimit) {
    if (!result.started) {
        return {-1, "", result.launchError};
    }
    // A cut stream keeps exactly the limit's worth of bytes; a shorter one was kept whole.
    auto wasCut = [&](const std::string& stream) {
        return result.outputTruncated && stream.size() >= outputLimit;
    };
    return {result.status, streamText(result.standardOutput, wasCut(result.standardOutput)),
            streamText(result.standardError, wasCut(result.standardError))};
}

Outcome execute(const ScriptCommand& command, const std::optional<std::string>& argument) {
    return outcome(platform().processes().run(request(command, argument)));
}

std::string excerpt(std::string_view text) {
    auto lines = ScriptCommand::splitLines(text);
    const std::size_t first = lines.size() > excerptLineLimit ? lines.size() - excerptLineLimit : 0;
    std::string joined;
    for (std::size_t i = first; i < lines.size(); ++i) {
        if (i > first) {
            joined += '\n';
        }
        joined += lines[i];
    }
    const std::size_t count = Text::characterCount(joined);
    if (count <= excerptCharacterLimit) {
        return joined;
    }
    return ellipsis + Text::dropCharacters(joined, count - excerptCharacterLimit);
}

std::string failureDetail(const Outcome& outcome) {
    if (!outcome.errorOutput.empty()) {
        return excerpt(outcome.errorOutput);
    }
    if (!outcome.output.empty()) {
        return excerpt(outcome.output);
    }
    return fmt::format("Exited with status {}.", outcome.status);
}

Report report(const ScriptCommand& command, const Outcome& outcome) {
    if (outcome.status == 0) {
        return {command.name, outcome.output.empty() ? std::string("Done.") : excerpt(outcome.output)};
    }
    return {command.name + " failed", failureDetail(outcome)};
}

void post(const std::string& title, const std::string& body, std::function<void()> completion) {
    platform().userNotifications().authorizationStatus(
        [title, body, completion = std::move(completion)](NotificationAuthorization status) mutable {
            switch (status) {
            case NotificationAuthorization::denied:
                callIfSet(completion);
                return;
            case NotificationAuthorization::notDetermined:
                platform().userNotifications().requestAuthorization(
                    [title, body, completion = std::move(completion)](
                        bool granted, const std::optional<std::string>& error) mutable {
                        if (granted && !error) {
                            deliver(title, body, std::move(completion));
                        } else {
                            callIfSet(completion);
                        }
                    });
                return;
            case NotificationAuthorization::authorized:
            case NotificationAuthorization::provisional:
                deliver(title, body, std::move(completion));
                return;
            }
            callIfSet(completion);
        });
}

void run(const ScriptCommand& command, std::optional<std::string> argument,
         std::function<void()> completion) {
    auto start = [command, argument, completion] {
        auto& p = platform();
        postTaskAndReply(
            p.runner(RunnerKind::scripts), p.executor(),
            [command, argument] { return execute(command, argument); },
            [command, completion](Outcome result) {
                // Recorded before the notification, which may never be shown: the log keeps it visible.
                if (result.status != 0) {
                    ScriptFailureLog::shared().record(command.name, command.fileName(), result.status,
                                                      failureDetail(result));
                }
                auto shown = report(command, result);
                post(shown.title, shown.body, completion);
            });
    };
    if (!command.confirm) {
        start();
        return;
    }
    Feedback::confirm(confirmationTitle(command), confirmationMessage(command, argument), confirmButtonTitle,
                      [start, completion](bool confirmed) {
                          if (confirmed) {
                              start();
                          } else {
                              callIfSet(completion);
                          }
                      });
}

} // namespace velto::ScriptRunner
