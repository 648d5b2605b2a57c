// A certificate authority and a server certificate for 127.0.0.1 made for one test run, as PEM
// files in a folder: ca.pem, cert.pem, key.pem.
#pragma once

#include <string>

namespace vorna::test {

void MakeTestCertificates(const std::string& folder);

}  // namespace vorna::test
