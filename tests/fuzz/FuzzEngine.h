// A document engine put through what the viewer asks of it after loading.
#pragma once
#include <string>

void ExercisePdfEngine(const std::string& bytes);
void ExerciseXpsEngine(const std::string& bytes);
