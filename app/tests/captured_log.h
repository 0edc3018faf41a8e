#pragma once

// Captures what reaches the process-wide logger, for tests that check a logged message. While the object
// lives, the logger writes only to the capture (no console, no log file); its own sinks come back after.

#include <spdlog/sinks/base_sink.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "utils/log.h"

class CapturedLog {
  public:
    CapturedLog() : logger_(getLogger()), savedSinks_(logger_->sinks()) { logger_->sinks() = {sink_}; }
    ~CapturedLog() { logger_->sinks() = savedSinks_; }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // The messages logged at error level, in order.
    std::vector<std::string> errors() const { return sink_->messagesAt(spdlog::level::err); }
    // The messages logged above info level (warnings, errors, fatal ones), in order.
    std::vector<std::string> aboveInfo() const { return sink_->messagesFrom(spdlog::level::warn); }

    void clear() { sink_->clear(); }

  private:
    class Sink : public spdlog::sinks::base_sink<std::mutex> {
      public:
        std::vector<std::string> messagesAt(spdlog::level::level_enum level) {
            std::lock_guard lock(mutex_);
            std::vector<std::string> messages;
            for (const auto& [entryLevel, message] : entries_) {
                if (entryLevel == level) {
                    messages.push_back(message);
                }
            }
            return messages;
        }
        std::vector<std::string> messagesFrom(spdlog::level::level_enum level) {
            std::lock_guard lock(mutex_);
            std::vector<std::string> messages;
            for (const auto& [entryLevel, message] : entries_) {
                if (entryLevel >= level) {
                    messages.push_back(message);
                }
            }
            return messages;
        }
        void clear() {
            std::lock_guard lock(mutex_);
            entries_.clear();
        }

      protected:
        void sink_it_(const spdlog::details::log_msg& msg) override {
            entries_.emplace_back(msg.level, std::string(msg.payload.data(), msg.payload.size()));
        }
        void flush_() override {}

      private:
        std::vector<std::pair<spdlog::level::level_enum, std::string>> entries_;
    };

    std::shared_ptr<spdlog::logger> logger_;
    std::vector<spdlog::sink_ptr> savedSinks_;
    std::shared_ptr<Sink> sink_ = std::make_shared<Sink>();
};
