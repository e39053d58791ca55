/*
 * Writes the whole fault matrix as one CSV string, with each name and reading passed through
 * CsvField.
 */
#include "instructor/matrix_csv.h"

namespace voltaris {

std::string FaultMatrixCsv(const FaultMatrix& m) {
    std::string csv = "Situation,Fault";
    for (const MatrixPoint& t : m.points()) {
        csv += ',';
        csv += CsvField(TestPointShortName(t));
    }
    csv += "\r\n";
    // Situations form the outer loop, so every fault line of the first situation comes before any
    // line of the second.
    for (std::size_t s = 0; s < m.situations().size(); ++s) {
        for (int row = 0; row < kMatrixRows; ++row) {
            csv += CsvField(m.situations()[s].name);
            csv += ',';
            csv += CsvField(MatrixRowName(row));
            for (std::size_t p = 0; p < m.points().size(); ++p) {
                csv += ',';
                // At takes the row first, then the situation, then the point.
                csv += CsvField(m.At(row, static_cast<int>(s), static_cast<int>(p)).text);
            }
            csv += "\r\n";
        }
    }
    return csv;
}

}  // namespace voltaris
