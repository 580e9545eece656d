/*
 * Edits the application's options as one TOpcaoModel. Carregar copies a model into the widgets and
 * Modelo builds a new one from them, leaving FModelo, the last loaded or saved state, alone.
 * Modelo also feeds the mail test, so that test uses what is typed rather than what is stored.
 * Themes are applied as soon as they are picked; accept saves and keeps the chosen one, while
 * reject returns to FTemaAnterior. FTestando blocks both ways out while a mail test runs.
 */
#include "options/ui/OpcaoView.h"

#include "db/Sessao.h"
#include "framework/Errors.h"
#include "framework/ZNApplication.h"
#include "framework/ui/ZNThemes.h"
#include "framework/ui/ZNWindows.h"
#include "db/OpcaoBLL.h"
#include "db/OpcaoDAL.h"
#include "options/TesteSMTP.h"
#include "ui_OpcaoView.h"

#include <QEventLoop>
#include <QIntValidator>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QTimer>

namespace vela {

namespace {

// The order must follow the pages of pgcOpcoes. The empty entry is a gap in the navigation list
// and has no page, so "Servidor Proxy" is entry 5 here but page 4.
const QStringList kPaginas = {QStringLiteral("Importação"),
                              QStringLiteral("Geral"),
                              QStringLiteral("Validação"),
                              QStringLiteral("Tema Visual"),
                              QString(),
                              QStringLiteral("Servidor Proxy"),
                              QStringLiteral("Servidor SMTP"),
                              QStringLiteral("Geração XML")};

// A password kept from another OS user or computer shows as a note in its empty field.
void MarcarSenhaIlegivel(QLineEdit &edit, const TOpcaoModel &model, const QString &property)
{
    const bool ilegivel = model.SenhaIlegivel(property);
    // Emptied in the other case, so loading a model again removes an old note.
    edit.setPlaceholderText(ilegivel ? QStringLiteral("gravada por outro usuário ou computador") : QString());
    edit.setToolTip(ilegivel ? TOpcaoBLL::MensagemSenhaIlegivel(property) : QString());
}

QString Porta(const std::optional<int> &porta) { return porta ? QString::number(*porta) : QString(); }

// Empty or non-numeric text means no port, which is distinct from port 0; Porta shows a missing
// port as empty text, so the two round-trip.
std::optional<int> LerPorta(const QLineEdit &edit)
{
    bool ok = false;
    const int value = edit.text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

TOpcaoView::TOpcaoView(QWidget *parent) : TZNfrmDialog(parent), FUi(std::make_unique<Ui::OpcaoView>())
{
    setObjectName(QStringLiteral("TOpcaoView"));
    setWindowTitle(QStringLiteral("Opções do ") + TZNApplication::GetInstance().ProductName());
    FUi->setupUi(Body());
    // Taken before any theme can be tried out, since reject goes back to it.
    FTemaAnterior = ZNThemes::Current();
    for (const QString &pagina : kPaginas) {
        auto *item = new QListWidgetItem(pagina, FUi->lstNavegacao);
        if (pagina.isEmpty()) {
            // Without flags the gap can be neither selected nor clicked.
            item->setFlags(Qt::NoItemFlags);
            item->setSizeHint(QSize(0, 8));
        }
    }
    for (const TZNTheme &tema : ZNThemes::Temas()) {
        auto *item = new QListWidgetItem(tema.descricao, FUi->lstTemas);
        // The list shows the description, but the skin name kept here is what gets compared,
        // applied and saved.
        item->setData(Qt::UserRole, tema.skin);
    }
    FUi->imgAviso->setPixmap(StandardPicture(QStyle::SP_MessageBoxWarning, 32));
    FUi->lblAvisoValidacao->setText(FUi->lblAvisoValidacao->text().replace(
        QStringLiteral("%COMPANYNAME%"), TZNApplication::GetInstance().CompanyName()));
    for (QLineEdit *porta : {FUi->edtProxyPorta, FUi->edtSMTPPorta})
        porta->setValidator(new QIntValidator(0, 65535, porta));
    // The widgets are filled before Ligar connects them, so loading triggers no handlers.
    // MostrarPagina comes after, once the navigation list is connected.
    FModelo = TOpcaoDAL().GetOrCreate(TSessao::Instance().Chave());
    Carregar(FModelo);
    Ligar();
    MostrarPagina(kPaginas.first());
    resize(640, 400);
}

// Placed here because unique_ptr needs the complete Ui class to delete it.
TOpcaoView::~TOpcaoView() = default;

QStringList TOpcaoView::Paginas() { return kPaginas; }

void TOpcaoView::Ligar()
{
    connect(FUi->lstNavegacao, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            MostrarPagina(item->text());
    });
    // Only a click or an activation applies a theme. Listening to the current item instead would
    // apply one each time Carregar selects the stored theme.
    connect(FUi->lstTemas, &QListWidget::itemClicked, this, &TOpcaoView::EscolherTema);
    connect(FUi->lstTemas, &QListWidget::itemActivated, this, &TOpcaoView::EscolherTema);
    connect(FUi->chkProxy, &QCheckBox::toggled, this, &TOpcaoView::HabilitarProxy);
    connect(FUi->chkSMTP, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) {
            // Turning mail off forgets the seven mail settings.
            TOpcaoModel model = Modelo();
            TOpcaoBLL::DesabilitarSMTP(model);
            Carregar(model);
        }
        HabilitarSMTP();
    });
    connect(FUi->btnTestarSMTP, &QPushButton::clicked, this, &TOpcaoView::TestarSMTP);
    connect(FUi->btnPastaXml, &QToolButton::clicked, this, &TOpcaoView::EscolherPastaXml);
    connect(FUi->btnDiops, &QToolButton::clicked, this, &TOpcaoView::EscolherDiops);
}

void TOpcaoView::showEvent(QShowEvent *event)
{
    FUi->lstNavegacao->setFocus();
    TZNfrmDialog::showEvent(event);
    // Passwords that this installation cannot read are said once, over the open dialog.
    const QStringList avisos = TOpcaoBLL::AvisosSenhas(FModelo);
    if (!avisos.isEmpty() && !FAvisouSenhas) {
        FAvisouSenhas = true;
        // The zero delay lets showEvent finish first; a modal box opened right here would hold it
        // up before the window is drawn. With this view as context, the call is dropped if the
        // view is destroyed earlier.
        QTimer::singleShot(
            0, this, [this, avisos] { ZNWindows::Warning(avisos.join(kLineBreak), QStringLiteral("Atenção"), this); });
    }
}

// Finds the page by caption, ignoring case and outer spaces, and brings the navigation list in
// line. An unknown or empty caption returns false and leaves the current page.
bool TOpcaoView::MostrarPagina(const QString &caption)
{
    const QString wanted = caption.trimmed();
    int page = 0;
    for (const QString &pagina : kPaginas) {
        // Skipped without advancing page, which keeps the count equal to the index in pgcOpcoes.
        if (pagina.isEmpty())
            continue;
        if (pagina.compare(wanted, Qt::CaseInsensitive) == 0) {
            FUi->pgcOpcoes->setCurrentIndex(page);
            const auto found = FUi->lstNavegacao->findItems(pagina, Qt::MatchExactly);
            // Setting the item fires currentItemChanged, which calls this method again; the test
            // ends that second call, because the item is current by then.
            if (!found.isEmpty() && FUi->lstNavegacao->currentItem() != found.first())
                FUi->lstNavegacao->setCurrentItem(found.first());
            if (pagina == QLatin1String("Geral"))
                FUi->edtDiops->setFocus();
            return true;
        }
        ++page;
    }
    return false;
}

// Fills every field from the model. It may run again while the dialog is open, as when mail is
// turned off.
void TOpcaoView::Carregar(const TOpcaoModel &model)
{
    // With the check boxes silenced, their handlers do not run, so the enabled states are set
    // explicitly at the end.
    const QSignalBlocker proxy(FUi->chkProxy);
    const QSignalBlocker smtp(FUi->chkSMTP);
    FUi->chkSubtrairTotal->setChecked(model.SubtrairTotal);
    FUi->edtPastaXml->setText(model.Pasta_Xml);
    FUi->edtDiops->setText(model.Pasta_DIOPS_Confronto_Dados);
    FUi->spnLimiteVariacao->setValue(model.Limite_Variacao_Resumo);
    FUi->chkSemValidar->setChecked(model.Enviar_XML_Sem_Validar);
    // A stored theme that matches no listed skin leaves the selection as it was.
    for (int i = 0; i < FUi->lstTemas->count(); ++i) {
        if (FUi->lstTemas->item(i)->data(Qt::UserRole).toString().compare(model.Tema, Qt::CaseInsensitive) == 0)
            FUi->lstTemas->setCurrentRow(i);
    }
    FUi->chkProxy->setChecked(model.UtilizarProxy);
    FUi->edtProxyServidor->setText(model.ProxyServidor);
    FUi->edtProxyPorta->setText(Porta(model.ProxyPorta));
    FUi->edtProxyUsuario->setText(model.ProxyUsuario);
    FUi->edtProxySenha->setText(model.ProxySenha);
    MarcarSenhaIlegivel(*FUi->edtProxySenha, model, QStringLiteral("ProxySenha"));
    FUi->chkSMTP->setChecked(model.HabilitarSMTP);
    FUi->edtSMTPServidor->setText(model.SMTPServidor);
    FUi->edtSMTPPorta->setText(Porta(model.SMTPPorta));
    FUi->edtSMTPUsuario->setText(model.SMTPUsuario);
    FUi->edtSMTPSenha->setText(model.SMTPSenha);
    MarcarSenhaIlegivel(*FUi->edtSMTPSenha, model, QStringLiteral("SMTPSenha"));
    const int tipo = FUi->cbxTipoConexao->findText(model.SMTPTipoConexao.trimmed(), Qt::MatchFixedString);
    // Item 0 stands for no connection type: an empty or unlisted value selects it, and Modelo
    // turns it back into an empty string.
    FUi->cbxTipoConexao->setCurrentIndex(model.SMTPTipoConexao.trimmed().isEmpty() || tipo < 0 ? 0 : tipo);
    FUi->edtSMTPNome->setText(model.SMTPNome);
    FUi->edtSMTPEmail->setText(model.SMTPEmail);
    FUi->chkGerarExpostos->setChecked(model.GerarExpostos);
    HabilitarProxy();
    HabilitarSMTP();
}

TOpcaoModel TOpcaoView::Modelo() const
{
    // Starting from a copy keeps the values that have no widget here, among them the marks for
    // unreadable passwords.
    TOpcaoModel model = FModelo;
    model.SubtrairTotal = FUi->chkSubtrairTotal->isChecked();
    model.Pasta_Xml = FUi->edtPastaXml->text().trimmed();
    model.Pasta_DIOPS_Confronto_Dados = FUi->edtDiops->text().trimmed();
    model.Limite_Variacao_Resumo = FUi->spnLimiteVariacao->value();
    model.Enviar_XML_Sem_Validar = FUi->chkSemValidar->isChecked();
    // With no theme selected, the stored one is kept.
    if (const QListWidgetItem *tema = FUi->lstTemas->currentItem())
        model.Tema = tema->data(Qt::UserRole).toString();
    model.UtilizarProxy = FUi->chkProxy->isChecked();
    model.ProxyServidor = FUi->edtProxyServidor->text().trimmed();
    model.ProxyPorta = LerPorta(*FUi->edtProxyPorta);
    model.ProxyUsuario = FUi->edtProxyUsuario->text().trimmed();
    // Not trimmed, unlike the other text fields, because spaces may belong to a password.
    model.ProxySenha = FUi->edtProxySenha->text();
    model.HabilitarSMTP = FUi->chkSMTP->isChecked();
    model.SMTPServidor = FUi->edtSMTPServidor->text().trimmed();
    model.SMTPPorta = LerPorta(*FUi->edtSMTPPorta);
    model.SMTPUsuario = FUi->edtSMTPUsuario->text().trimmed();
    model.SMTPSenha = FUi->edtSMTPSenha->text();
    model.SMTPTipoConexao = FUi->cbxTipoConexao->currentIndex() <= 0 ? QString() : FUi->cbxTipoConexao->currentText();
    model.SMTPNome = FUi->edtSMTPNome->text().trimmed();
    model.SMTPEmail = FUi->edtSMTPEmail->text().trimmed();
    model.GerarExpostos = FUi->chkGerarExpostos->isChecked();
    // A password typed now takes the place of one that could not be read here.
    for (const QString &senha : TOpcaoModel::PasswordProperties()) {
        // An empty field keeps its mark, so the unreadable password is not mistaken for one the
        // user cleared.
        if (!model.PropertyValue(senha).toString().isEmpty())
            model.SenhasIlegiveis.remove(senha);
    }
    // Mail settings are not carried along while mail is off, whatever the fields still contain.
    if (!model.HabilitarSMTP)
        TOpcaoBLL::DesabilitarSMTP(model);
    return model;
}

// Turning the proxy off only greys its fields; their values stay and are saved, unlike the mail
// settings.
void TOpcaoView::HabilitarProxy()
{
    const bool on = FUi->chkProxy->isChecked();
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (QWidget *widget : {static_cast<QWidget *>(FUi->edtProxyServidor), static_cast<QWidget *>(FUi->edtProxyPorta),
                            static_cast<QWidget *>(FUi->edtProxyUsuario), static_cast<QWidget *>(FUi->edtProxySenha)})
        widget->setEnabled(on);
}

void TOpcaoView::HabilitarSMTP()
{
    const bool on = FUi->chkSMTP->isChecked();
    const QList<QWidget *> widgets = {FUi->edtSMTPServidor, FUi->edtSMTPPorta, FUi->edtSMTPUsuario, FUi->edtSMTPSenha,
                                      FUi->cbxTipoConexao,  FUi->edtSMTPNome,  FUi->edtSMTPEmail,   FUi->btnTestarSMTP};
    for (QWidget *widget : widgets)
        widget->setEnabled(on);
}

// Only a preview: the stored theme changes when accept saves the model.
void TOpcaoView::EscolherTema(QListWidgetItem *item)
{
    if (!item)
        return;
    ZNThemes::Apply(item->data(Qt::UserRole).toString());
}

void TOpcaoView::EscolherPastaXml()
{
    const QString pasta =
        ZNWindows::GetExistingDirectory(QStringLiteral("Selecione uma pasta"), FUi->edtPastaXml->text(), this);
    // A cancelled chooser returns an empty string, which must not wipe the folder already entered.
    if (!pasta.isEmpty())
        FUi->edtPastaXml->setText(pasta);
}

void TOpcaoView::EscolherDiops()
{
    // The comparison reads the sibling product's data file, so the chooser yields a file.
    const QString arquivo = ZNWindows::GetOpenFileName(QStringLiteral("Selecione uma pasta"), FUi->edtDiops->text(),
                                                       QStringLiteral("CorvelDesk|*.diopsd|Todos Arquivos|*.*"), this);
    if (!arquivo.isEmpty())
        FUi->edtDiops->setText(arquivo);
}

// Sends the trial message on a thread and waits in a local event loop, so the method returns only
// after the result has been shown.
void TOpcaoView::TestarSMTP()
{
    if (FTestando)
        return;
    const TOpcaoModel model = Modelo();
    const TZNAlertList alertas = TesteSMTP::Verificar(model);
    if (alertas.HasError()) {
        ZNWindows::AlertBox(alertas, TSessao::Instance().Dados().nome);
        return;
    }
    FTestando = true;
    // The local loop still delivers events, so input is shut off here; FTestando also stops a
    // second test, accept and reject.
    setEnabled(false);
    QString falha;
    // The transfer may wait for the server: it goes on a thread while the window repaints.
    std::unique_ptr<QThread> worker(QThread::create([&falha, model] {
        // An exception must not leave the thread's function, so the failure travels back as text.
        try {
            TesteSMTP::Enviar(model);
        } catch (const std::exception &error) {
            falha = ErrorMessage(error);
        }
    }));
    QEventLoop loop;
    // Connected before start, so a transfer that ends at once cannot finish unnoticed and leave
    // the loop running.
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // finished is emitted just before the thread really ends, and a QThread must not be destroyed
    // while running.
    worker->wait();
    setEnabled(true);
    FTestando = false;
    if (falha.isEmpty())
        ZNWindows::Information(TesteSMTP::kSucesso, TesteSMTP::kTituloSucesso, this);
    else
        ZNWindows::Error(TesteSMTP::MensagemFalha(falha), TesteSMTP::kTituloFalha, this);
}

// Closes only after a successful save. Failed checks or a failed write are shown and leave the
// dialog open with the user's input intact.
void TOpcaoView::accept()
{
    if (FTestando)
        return;
    const TOpcaoModel model = Modelo();
    const TZNAlertList alertas = TOpcaoBLL::Verificar(model);
    if (alertas.HasError()) {
        ZNWindows::AlertBox(alertas, TSessao::Instance().Dados().nome);
        return;
    }
    try {
        TOpcaoDAL().Save(model);
    } catch (const std::exception &error) {
        ZNWindows::Error(ErrorMessage(error), QString(), this);
        return;
    }
    FModelo = model;
    // Needed although picking applies a theme: moving through the list with the arrow keys selects
    // one without applying it.
    ZNThemes::Apply(model.Tema);
    TZNfrmDialog::accept();
}

void TOpcaoView::reject()
{
    if (FTestando)
        return;
    // Undoes any preview before closing.
    ZNThemes::Apply(FTemaAnterior);
    TZNfrmDialog::reject();
}

}  // namespace vela
