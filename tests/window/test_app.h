// SPDX-License-Identifier: GPL-3.0-or-later
// The one QApplication that the window tests share within their process.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace quenmor::window::testing {

// Created before the first test and destroyed after the last, while Qt's thread data still lives
// (a function-local static would be destroyed too late, at exit).
class QtAppEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

  private:
    int argc_ = 1;
    char name_[24] = "quenmor_window_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

inline ::testing::Environment* const kQtAppEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

inline void TestApp() {}

}  // namespace quenmor::window::testing
