-- Materials schema VORNA_MAT.

-- The federation's states; UF is what the other tables store.
CREATE TABLE VORNA_MAT.ESTADO (
  UF          VARCHAR2(2) NOT NULL,
  NOME        VARCHAR2(40) NOT NULL,
  CODIGO_IBGE NUMBER(2),
  ID_PAIS     NUMBER(6),
  CONSTRAINT PK_ESTADO PRIMARY KEY (UF)
);
