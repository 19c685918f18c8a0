// The multipart body that carries a request document together with binary content.
#pragma once

#include <string>
#include <string_view>

std::string XenoMultipartBody(std::string_view boundary, std::string_view xmlDocument, std::string_view binary);
