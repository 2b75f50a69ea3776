#pragma once
// The shipped car templates that run on the game's own drivetrain, for tests that go over every
// one of them. (The Toyota runs on the vehicle platform, whose types these tests do not load.)

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace vorn::testing {

/// The template paths as test parameters.
inline auto ShippedCarTemplates() {
  return ::testing::Values(std::string("Cars/Camaro"), std::string("Cars/Tesla"), std::string("Cars/Porsche 911"),
                           std::string("Cars/LamboOld"), std::string("Cars/Ferrari"), std::string("Cars/McLaren"),
                           std::string("Cars/Porsche 918"), std::string("Cars/Ford GT"), std::string("Cars/Lambo"),
                           std::string("PoliceCars/PoliceCruiser"), std::string("PoliceCars/PoliceInterceptor"));
}

/// A test name made of the template path: "Cars/Porsche 911" gives "Cars_Porsche_911".
inline std::string TemplateTestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name;
  for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

}  // namespace vorn::testing
